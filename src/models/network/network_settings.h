#pragma once

#include <QByteArray>
#include <QString>
#include <QUrl>

namespace cantiva {

// The web-service addresses and open-API credentials, read from the settings at each call
// so that a change applies to the next request.
class NetworkSettings {
 public:
  // Base addresses without a trailing "/"; each endpoint appends its path.
  static QString AppServiceUrl();
  static QString OpenApiUrl();
  // The whole address of the chat feedback endpoint.
  static QString FeedbackUrl();
  static QString OpenApiClientId();
  // The PEM text of the open-API signing key; empty when no key file is set or readable.
  static QByteArray OpenApiSigningKey();

  // Whether |url| goes to one of the configured services (same scheme, host and port), the
  // only places that may receive the account's token.
  static bool IsServiceAddress(const QUrl& url);
};

}  // namespace cantiva
