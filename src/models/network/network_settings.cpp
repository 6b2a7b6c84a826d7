/*
 * Looks up service addresses and credentials in the stored settings at each call and keeps no
 * copy. For the two base addresses a saved setting comes first, then the environment variable,
 * then the built-in default. IsServiceAddress compares a URL with these same results, so it
 * follows a changed setting too.
 */
#include "models/network/network_settings.h"

#include <QFile>

#include "models/hub/model_provider.h"
#include "models/local/setting_keys.h"

namespace cantiva {

namespace {

QString Read(const char* key, const QString& default_value) {
  return ModelProvider::instance()
      ->LocalReqGetQStrData(settings::kGroupNetwork, key, default_value)
      .trimmed();
}

// The address of a service that a run without its own setting uses: the environment's
// (scripts/run.sh and the tests point it at the loopback service) or the catalogue's default.
QString ServiceUrlDefault(const char* variable, const char* catalogue_default) {
  return qEnvironmentVariable(variable, catalogue_default);
}

QString WithoutTrailingSlash(QString url) {
  while (url.endsWith('/')) url.chop(1);
  return url;
}

bool SameOrigin(const QUrl& a, const QUrl& b) {
  return a.scheme().compare(b.scheme(), Qt::CaseInsensitive) == 0 &&
         a.host().compare(b.host(), Qt::CaseInsensitive) == 0 &&
         a.port(a.scheme() == "https" ? 443 : 80) == b.port(b.scheme() == "https" ? 443 : 80);
}

}  // namespace

QString NetworkSettings::AppServiceUrl() {
  return WithoutTrailingSlash(Read(
      settings::kNetworkAppServiceUrl,
      ServiceUrlDefault("CANTIVA_APP_SERVICE_BASE_URL", settings::kNetworkAppServiceUrlDefault)));
}

QString NetworkSettings::OpenApiUrl() {
  return WithoutTrailingSlash(
      Read(settings::kNetworkOpenApiUrl,
           ServiceUrlDefault("CANTIVA_OPEN_API_BASE_URL", settings::kNetworkOpenApiUrlDefault)));
}

QString NetworkSettings::FeedbackUrl() {
  return Read(settings::kNetworkFeedbackUrl, settings::kNetworkFeedbackUrlDefault);
}

QString NetworkSettings::OpenApiClientId() {
  return Read(settings::kNetworkOpenApiClientId, settings::kNetworkCredentialDefault);
}

QByteArray NetworkSettings::OpenApiSigningKey() {
  const QString path =
      Read(settings::kNetworkOpenApiSigningKeyFile, settings::kNetworkCredentialDefault);
  // An empty key makes OpenApiSigner::Sign give nothing, so the request is never sent.
  if (path.isEmpty()) return {};
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool NetworkSettings::IsServiceAddress(const QUrl& url) {
  // A URL without a host must be refused first, or it could match a service whose own address is
  // empty.
  if (!url.isValid() || url.host().isEmpty()) return false;
  for (const QString& service : {AppServiceUrl(), OpenApiUrl(), FeedbackUrl()}) {
    if (SameOrigin(url, QUrl(service))) return true;
  }
  return false;
}

}  // namespace cantiva
