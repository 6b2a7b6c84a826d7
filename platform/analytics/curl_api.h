#pragma once

// The typed checks of curl's header turn its variadic calls into macros, which would also
// rewrite the table's members of the same names.
#define CURL_DISABLE_TYPECHECK
#include <curl/curl.h>

namespace sensors_analytics {

// The libcurl functions the kit posts with, bound when the first post is made: the program
// does not link libcurl, so starting it loads neither curl nor its TLS and name-service
// libraries.
struct CurlApi {
  decltype(&::curl_global_init) curl_global_init = nullptr;
  decltype(&::curl_easy_init) curl_easy_init = nullptr;
  decltype(&::curl_easy_setopt) curl_easy_setopt = nullptr;
  decltype(&::curl_easy_perform) curl_easy_perform = nullptr;
  decltype(&::curl_easy_getinfo) curl_easy_getinfo = nullptr;
  decltype(&::curl_easy_cleanup) curl_easy_cleanup = nullptr;
  decltype(&::curl_slist_append) curl_slist_append = nullptr;
  decltype(&::curl_slist_free_all) curl_slist_free_all = nullptr;
};

// The table, loaded and curl initialised on the first call from any thread; null when libcurl
// or one of its functions is missing (the reason is logged once).
const CurlApi* Curl();

}  // namespace sensors_analytics
