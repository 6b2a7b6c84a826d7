/*
 * Connects the hub's requests to the slots of the network side and gives those slots their HTTP
 * requests. SlThreadInit has to run first, since it creates the client that Get and Post use and
 * the trace id that goes into the common headers. Get and Post both pass through Prepare, which
 * logs the request and sets its headers.
 */
#include "models/network/network_provider.h"

#include <QCoreApplication>
#include <QMutex>
#include <QMutexLocker>
#include <QSysInfo>
#include <QUrl>
#include <QUuid>

#include "http/http_client.h"
#include "models/account/user_account.h"
#include "models/hub/model_provider.h"
#include "models/network/masked_path.h"
#include "models/network/network_settings.h"
#include "models/util/model_log.h"

namespace cantiva {

namespace {

constexpr char kPartnerId[] = "656";
constexpr int kApplicationVersionCode = 40;
constexpr char kBearer[] = "Bearer ";

// Guards process_trace_id, because the static TraceId can be called from any thread.
QMutex trace_id_mutex;
QString process_trace_id;

}  // namespace

NetworkProvider::NetworkProvider() = default;

// Defined here because the header only declares HttpClient, and delete needs the full type. The
// pointer is still null if SlThreadInit never ran, and deleting null does nothing.
NetworkProvider::~NetworkProvider() { delete client_; }

QString NetworkProvider::TraceId() {
  QMutexLocker lock(&trace_id_mutex);
  // The copy is made while the lock is still held. It is empty until SlThreadInit has run.
  return process_trace_id;
}

// Must run only once: a second run would connect each signal again, and each request would then be
// handled twice.
void NetworkProvider::SlThreadInit() {
  ModelProvider* hub = ModelProvider::instance();
  connect(hub, &ModelProvider::SnReqRefreshUserInfoWithTunevaleTokenByNet, this,
          &NetworkProvider::SlRefreshUserInfoWithTunevaleTokenByNet);
  connect(hub, &ModelProvider::SnReqChatGetReplyByNet, this, &NetworkProvider::SlReqChatGetReply);
  connect(hub, &ModelProvider::SnReqChatLikeByNet, this, &NetworkProvider::SlReqChatClickLike);
  connect(hub, &ModelProvider::SnReqUploadFileByNet, this, &NetworkProvider::SlUploadFile);
  connect(hub, &ModelProvider::SnReqCheckUpdateVersionByNet, this,
          &NetworkProvider::SlCheckUpdateVersion);
  connect(hub, &ModelProvider::SnReqDownloadFileByNet, this, &NetworkProvider::SlDownloadFile);
  connect(hub, &ModelProvider::SnReqTunevaleLoginAnonymousByNet, this,
          &NetworkProvider::SlReqTunevaleLoginAnonymous);
  connect(hub, &ModelProvider::SnReqTunevaleGetQRCodeByNet, this,
          &NetworkProvider::SlReqTunevaleGetQRCode);
  connect(hub, &ModelProvider::SnReqTunevaleQueryQRResultByNet, this,
          &NetworkProvider::SlReqTunevaleQueryQRResult);
  connect(hub, &ModelProvider::SnReqInternalRenderingServerByNet, this,
          &NetworkProvider::SlReqInternalRenderingServer);
  connect(hub, &ModelProvider::SnReqMaterialData, this, &NetworkProvider::SlReqMaterialData);
  connect(hub, &ModelProvider::SnReqCheckTaskStatus, this, &NetworkProvider::SlReqCheckTaskStatus);
  client_ = new AeaQt::HttpClient();
  {
    // The lock ends with this block, before the signal below: the mutex is not recursive, so a
    // directly connected receiver that called TraceId would otherwise block forever.
    QMutexLocker lock(&trace_id_mutex);
    process_trace_id = QUuid::createUuid().toString(QUuid::WithoutBraces);
  }
  // Comes last, so that receivers find the client and the trace id ready.
  emit hub->SnNetworkInitSuccess();
}

// The token is read from the account at each call, so a request made after a token refresh carries
// the new one.
QVariantMap NetworkProvider::GetRequestHeaders() {
  return {{"PartnerId", kPartnerId},
          {"TraceId", TraceId()},
          {"authorization", kBearer + UserAccount::instance()->getAfRefreshToken()},
          {"platform-with-version", QSysInfo::prettyProductName()},
          {"architecture-abi", QSysInfo::currentCpuArchitecture()},
          {"application-version-code", kApplicationVersionCode},
          {"application-version-name", QCoreApplication::applicationVersion()}};
}

AeaQt::HttpRequest NetworkProvider::Get(const QString& url, Headers headers,
                                        const QStringList& secrets) {
  return Prepare(client_->get(url), "GET", url, headers, secrets);
}

AeaQt::HttpRequest NetworkProvider::Post(const QString& url, Headers headers,
                                         const QStringList& secrets) {
  return Prepare(client_->post(url), "POST", url, headers, secrets);
}

AeaQt::HttpRequest NetworkProvider::Prepare(AeaQt::HttpRequest request, const char* method,
                                            const QString& url, Headers headers,
                                            const QStringList& secrets) {
  MODEL_LOG(INFO, LOG_CAT_NETWORK) << method << " " << MaskedPath(url, secrets);
  if (headers == Headers::kCommon) {
    QVariantMap common = GetRequestHeaders();
    // insert replaces the value under the same key, so an address outside the configured services
    // gets the bare "Bearer " without the token.
    if (!NetworkSettings::IsServiceAddress(QUrl(url))) common.insert("authorization", kBearer);
    request.headers(common);
  }
  return request;
}

}  // namespace cantiva
