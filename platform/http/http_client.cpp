/*
 * Starts GET and POST request builders that send through this client.
 */
#include "http_client.h"

namespace AeaQt {

HttpRequest HttpClient::get(const QString& url) { return HttpRequest(this, HttpMethod::Get, url); }

HttpRequest HttpClient::post(const QString& url) {
  return HttpRequest(this, HttpMethod::Post, url);
}

}  // namespace AeaQt
