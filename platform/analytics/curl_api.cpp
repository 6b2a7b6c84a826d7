/*
 * Binds libcurl's functions at run time into one static table, which Load() fills and Curl() hands
 * out.
 */
#include "analytics/curl_api.h"

#include <QtGlobal>

#include "lazy_library.h"

namespace sensors_analytics {

namespace {

// libcurl's soname has kept its number through every release of its version 7 and 8 ABI.
constexpr char kCurlSoname[] = "libcurl.so.4";

const CurlApi* Load() {
  static lazy_library::LazyLibrary library(kCurlSoname);
  static CurlApi api;
  library.Bind(api.curl_global_init, "curl_global_init");
  library.Bind(api.curl_easy_init, "curl_easy_init");
  library.Bind(api.curl_easy_setopt, "curl_easy_setopt");
  library.Bind(api.curl_easy_perform, "curl_easy_perform");
  library.Bind(api.curl_easy_getinfo, "curl_easy_getinfo");
  library.Bind(api.curl_easy_cleanup, "curl_easy_cleanup");
  library.Bind(api.curl_slist_append, "curl_slist_append");
  library.Bind(api.curl_slist_free_all, "curl_slist_free_all");
  // One check covers all the binds above, so a single missing function withholds the whole table.
  if (!library.error().empty()) {
    qWarning("analytics: %s", library.error().c_str());
    return nullptr;
  }
  // Runs before the table is handed out, because libcurl wants its global setup done ahead of
  // other calls.
  api.curl_global_init(CURL_GLOBAL_DEFAULT);
  return &api;
}

}  // namespace

const CurlApi* Curl() {
  // A local static is initialised once even when threads arrive together; a null result is kept
  // too, so a failed load is not retried.
  static const CurlApi* const api = Load();
  return api;
}

}  // namespace sensors_analytics
