// Read requests of the application service: the update check, the internal rendering
// servers, the material list and the status of cloud tasks.
#include <QJsonDocument>
#include <QJsonObject>

#include "http/http_client.h"
#include "models/hub/model_provider.h"
#include "models/network/catalog_replies.h"
#include "models/network/network_provider.h"
#include "models/network/network_settings.h"
#include "models/network/network_time_limits.h"
#include "models/telemetry/log_center.h"
#include "models/update/app_update_info.h"

namespace cantiva {

namespace {

constexpr char kUpdatePath[] = "/version/update";
constexpr char kServerListPath[] = "/admin/user/singer";
constexpr char kMaterialPath[] = "/union/sounds";
constexpr char kTaskPath[] = "/utils/";
constexpr char kUpdateFailed[] = "无法获取升级信息";
constexpr char kServerListFailed[] = "获取内部服务列表失败";
constexpr char kServerListUnreadable[] = "解析数据失败";

ModelProvider* Hub() { return ModelProvider::instance(); }

}  // namespace

// The limit comes from ServiceTimeLimitMs() when the request is built, so a ScopedServiceTimeLimit
// alive at that moment applies to it.
void NetworkProvider::SlCheckUpdateVersion() {
  Get(NetworkSettings::AppServiceUrl() + kUpdatePath, Headers::kCommon)
      .timeout(ServiceTimeLimitMs())
      .onSuccessReply([](QNetworkReply* reply) {
        // A body that is not a JSON object gives an empty root here and still reaches the success
        // signal; what such an answer means is left to AppUpdateInfo::FromReply.
        const QJsonObject root = QJsonDocument::fromJson(reply->readAll()).object();
        emit Hub()->SnRepCheckUpdateVersionSuccessByNet(
            std::make_shared<AppUpdateInfo>(AppUpdateInfo::FromReply(root)));
      })
      .onFailedReply(
          [](QNetworkReply*) { emit Hub()->SnRepCheckUpdateVersionFailByNet(kUpdateFailed); })
      .exec();
}

// Either success or failure is signalled for an answer, and the failure text tells the two causes
// apart: a body that ParseServerList could not read, or a request that failed.
void NetworkProvider::SlReqInternalRenderingServer() {
  Get(NetworkSettings::AppServiceUrl() + kServerListPath, Headers::kCommon)
      .timeout(ServiceTimeLimitMs())
      .onSuccess([](const QByteArray& body) {
        if (const auto servers = ParseServerList(body)) {
          emit Hub()->SnRepInternalRenderingServerSuccessByNet(*servers);
        } else {
          emit Hub()->SnRepInternalRenderingServerFailByNet(kServerListUnreadable);
        }
      })
      .onFailed([](const QByteArray&) {
        emit Hub()->SnRepInternalRenderingServerFailByNet(kServerListFailed);
      })
      .exec();
}

// Sets no time limit of its own, unlike the update check and the server list.
void NetworkProvider::SlReqMaterialData(const QString& type) {
  Get(NetworkSettings::AppServiceUrl() + kMaterialPath, Headers::kCommon)
      .queryParam("type", type)
      .onSuccess([](const QByteArray& body) {
        const QList<std::shared_ptr<MaterialData>> materials = ParseMaterialList(body);
        // An empty list counts as a failure, so receivers of the success signal can rely on at
        // least one entry. The raw body becomes the failure text.
        if (materials.isEmpty()) {
          emit Hub()->SnRepMaterialDataFailByNet(QString::fromUtf8(body));
        } else {
          emit Hub()->SnRepMaterialDataSuccessByNet(materials);
        }
      })
      .onFailed([](const QByteArray& error) {
        emit Hub()->SnRepMaterialDataFailByNet(QString::fromUtf8(error));
      })
      .exec();
}

// One step of a poll: asks for the task by file hash and turns the answer into the signal for the
// next step. The method never repeats itself; SnRepTaskNeedCheckStatus leaves the next query to
// its receiver. The lambdas copy hash and is_first, so they do not depend on the caller's
// references.
void NetworkProvider::SlReqCheckTaskStatus(const QString& hash, bool is_first, const QString& task,
                                           const QString& format) {
  const QString vocal_to_midi_url = LogCenter::instance()->getA2MUrl();
  // An address from LogCenter replaces the whole URL, path included; kTaskPath is appended only to
  // the configured service address.
  const QString url = vocal_to_midi_url.isEmpty() ? NetworkSettings::AppServiceUrl() + kTaskPath
                                                  : vocal_to_midi_url;
  Get(url, Headers::kCommon)
      .queryParam("task", task)
      .queryParam("file_hash", hash)
      .queryParam("file_format", format)
      .onSuccess([hash, is_first](const QByteArray& body) {
        const TaskStatusReply reply = ParseTaskStatus(body);
        switch (reply.status) {
          // Each address present is announced on its own, so one answer can send up to three
          // signals. With only accompany_url and vocals_url filled, two go out, flagged true and
          // false in that order; the flag marks the accompaniment.
          case TaskStatusReply::kFinished:
            if (!reply.file_url.isEmpty())
              emit Hub()->SnRepTaskServerSuccess(hash, reply.file_url, false);
            if (!reply.accompany_url.isEmpty()) {
              emit Hub()->SnRepTaskServerSuccess(hash, reply.accompany_url, true);
            }
            if (!reply.vocals_url.isEmpty())
              emit Hub()->SnRepTaskServerSuccess(hash, reply.vocals_url, false);
            break;
          case TaskStatusReply::kRunning:
            emit Hub()->SnRepTaskNeedCheckStatus(hash);
            break;
          // On the first query an unknown task means that the file still has to be uploaded. On
          // later ones it means asking again, which keeps a poll from starting a second upload.
          case TaskStatusReply::kUnknown:
            if (is_first) {
              emit Hub()->SnRepTaskStartUpload(hash);
            } else {
              emit Hub()->SnRepTaskNeedCheckStatus(hash);
            }
            break;
          default:
            break;
        }
      })
      .onFailed([hash](const QByteArray& error) {
        emit Hub()->SnRepCheckTaskStatusFailByNet(hash, QString::fromUtf8(error));
      })
      .exec();
}

}  // namespace cantiva
