#include "analytics/http_post.h"

#include <memory>

#include "analytics/curl_api.h"

namespace sensors_analytics {

namespace {

size_t DiscardReply(char*, size_t size, size_t count, void*) { return size * count; }

}  // namespace

bool PostLines(const QString& url, const QByteArray& body, const QByteArray& ca_pem,
               long timeout_ms) {
  const CurlApi* const api = Curl();
  if (api == nullptr) return false;
  std::unique_ptr<CURL, decltype(api->curl_easy_cleanup)> curl(api->curl_easy_init(),
                                                               api->curl_easy_cleanup);
  if (!curl) return false;
  const QByteArray address = url.toUtf8();
  std::unique_ptr<curl_slist, decltype(api->curl_slist_free_all)> headers(
      api->curl_slist_append(nullptr, "Content-Type: application/x-ndjson"),
      api->curl_slist_free_all);
  CURL* handle = curl.get();
  api->curl_easy_setopt(handle, CURLOPT_URL, address.constData());
  api->curl_easy_setopt(handle, CURLOPT_PROTOCOLS_STR, "http,https");
  api->curl_easy_setopt(handle, CURLOPT_POST, 1L);
  api->curl_easy_setopt(handle, CURLOPT_POSTFIELDS, body.constData());
  api->curl_easy_setopt(handle, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body.size()));
  api->curl_easy_setopt(handle, CURLOPT_HTTPHEADER, headers.get());
  api->curl_easy_setopt(handle, CURLOPT_TIMEOUT_MS, timeout_ms);
  api->curl_easy_setopt(handle, CURLOPT_NOSIGNAL, 1L);
  api->curl_easy_setopt(handle, CURLOPT_WRITEFUNCTION, DiscardReply);
  api->curl_easy_setopt(handle, CURLOPT_SSL_VERIFYPEER, 1L);
  api->curl_easy_setopt(handle, CURLOPT_SSL_VERIFYHOST, 2L);
  curl_blob bundle{const_cast<char*>(ca_pem.constData()), static_cast<size_t>(ca_pem.size()),
                   CURL_BLOB_COPY};
  if (!ca_pem.isEmpty()) api->curl_easy_setopt(handle, CURLOPT_CAINFO_BLOB, &bundle);
  if (api->curl_easy_perform(handle) != CURLE_OK) return false;
  long status = 0;
  api->curl_easy_getinfo(handle, CURLINFO_RESPONSE_CODE, &status);
  return status >= 200 && status < 300;
}

}  // namespace sensors_analytics
