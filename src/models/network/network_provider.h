#pragma once

#include <QNetworkReply>
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <memory>

#include "models/hub/model_provider_interface.h"
#include "models/network/network_records.h"

namespace AeaQt {
class HttpClient;
class HttpRequest;
}  // namespace AeaQt

namespace cantiva {

// The web-service side of the hub, on a thread of its own. Each hub request reaches one
// slot, which builds one HTTP request; the request's callbacks parse the reply on the same
// thread and answer with hub reply signals. Nothing is kept between requests but the HTTP
// client and the process trace id. No token, key or client id is ever logged: request log
// lines show the path with any token in it masked.
class NetworkProvider : public ModelProviderInterface {
  Q_OBJECT

 public:
  // Selects the form layout of an upload.
  enum UPLOAD_TYPE : qint32 {
    UPLOAD_CRASH_REPORT = 0,
    UPLOAD_VOCAL_TO_MIDI = 1,
    UPLOAD_VOCAL_SPLIT = 2,
  };
  Q_ENUM(UPLOAD_TYPE)

  // The requester's tag of a download, passed back unchanged in the replies.
  enum DOWNLOAD_TYPE : qint32 {
    DOWNLOAD_USER_AVATAR = 0,
    DOWNLOAD_SINGER_HEAD = 1,
    DOWNLOAD_SINGER_TRACK_BG = 2,
    DOWNLOAD_SINGER_TRACK_ORIGINAL = 3,
    DOWNLOAD_CHATTER_AVATAR = 4,
    DOWNLOAD_UPDATE_PACKAGE = 5,
    DOWNLOAD_BANNER_IMAGE = 6,
    DOWNLOAD_MATERIAL_AUDITION = 7,
    DOWNLOAD_MATERIAL_RHYTHM = 8,
    DOWNLOAD_VOCAL_TO_MIDI_RESULT = 9,
    DOWNLOAD_SPLIT_ACCOMPANIMENT = 10,
    DOWNLOAD_SPLIT_VOCALS = 11,
    DOWNLOAD_BANNER_PROJECT = 12,
  };
  Q_ENUM(DOWNLOAD_TYPE)

  NetworkProvider();
  ~NetworkProvider() override;

  // The seven common headers of the application service, built anew at each call.
  static QVariantMap GetRequestHeaders();
  // The process trace id: a UUID without braces, new at each start of the network thread.
  static QString TraceId();

  void SlCheckUpdateVersion();

 public slots:
  void SlThreadInit() override;

  void SlRefreshUserInfoWithTunevaleTokenByNet(bool is_force_refresh, bool is_user_request);
  void SlReqTunevaleLoginAnonymous();
  void SlReqTunevaleGetQRCode(const QString& temp_access_token);
  void SlReqTunevaleQueryQRResult(const QString& temp_access_token, const QString& uni_key);
  void SlReqChatGetReply(const QString& chat_font_id, const ChatRequestInfo& info);
  void SlReqChatClickLike(const std::shared_ptr<ChatInfo>& chat_info, bool is_like);
  void SlUploadFile(const QString& url, const QString& file_path,
                    const NetworkProvider::UPLOAD_TYPE& type, const QString& hash_id);
  void SlDownloadFile(const QString& url, const QString& path,
                      const NetworkProvider::DOWNLOAD_TYPE& type, const QString& hash_id);
  void SlReqInternalRenderingServer();
  void SlReqMaterialData(const QString& type);
  void SlReqCheckTaskStatus(const QString& hash, bool is_first, const QString& task,
                            const QString& format);

 private:
  enum class Headers { kNone, kCommon };

  // A request on the client, logged as its method and path with |secrets| masked. With
  // the common headers, the account's token goes only to a configured service address.
  AeaQt::HttpRequest Get(const QString& url, Headers headers, const QStringList& secrets = {});
  AeaQt::HttpRequest Post(const QString& url, Headers headers, const QStringList& secrets = {});
  AeaQt::HttpRequest Prepare(AeaQt::HttpRequest request, const char* method, const QString& url,
                             Headers headers, const QStringList& secrets);

  // The union refresh of the platform tokens, then the union login.
  void RefreshAFAccountByTunevaleTokenByNet(bool is_user_request);
  void UnionLogin(bool is_user_request);
  void OnUnionLoginFailed(bool is_user_request, const QString& access_token, QNetworkReply* reply);

  // Sends a signed open-API form post; false (nothing sent) when it cannot be signed.
  bool PostOpenApi(const QString& path, const QVariantMap& content, const QString& access_token,
                   QString* listing, std::function<void(const QByteArray&)> on_success,
                   std::function<void(const QByteArray&)> on_failure);

  AeaQt::HttpClient* client_ = nullptr;
};

}  // namespace cantiva
