#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QMap>
#include <QObject>
#include <QReadWriteLock>
#include <QStringList>
#include <QThread>
#include <QVariant>
#include <atomic>
#include <memory>

#include "models/database/user_work_info.h"
#include "models/network/network_provider.h"
#include "models/network/network_records.h"
#include "models/rendering/work_rendering_event.h"
#include "models/resource/template_work_info.h"
#include "models/update/app_update_info.h"

namespace cantiva {

class LocalProvider;
class ModelProviderInterface;

// The process-wide hub between the services and windows on the user-interface thread and
// the providers. It creates every provider, gives all but the settings store a thread of
// its own, and carries every cross-thread request and reply as one of its signals, always
// by value or constant reference. The settings operations are the exception: they run
// synchronously on the caller's thread.
class ModelProvider : public QObject {
  Q_OBJECT

 public:
  enum PROVIDER_TYPE : int {
    WORK_RENDERING = 0,
    NETWORK = 1,
    LOCAL = 2,
    PROTO = 3,
    RESOURCE = 4,
    DATABASE = 5,
  };

  static ModelProvider* instance();

  ModelProvider();
  ~ModelProvider() override;

  // Start stages, called on the user-interface thread in this order, each after the
  // previous stage's ready signal.
  void InitLocalSave();
  void InitNetwork();
  void InitGrpc();
  void Init();
  void InitProvider(const PROVIDER_TYPE& type, bool own_thread);

  // Settings operations; see LocalProvider. Without a settings store they return the
  // defaults (GetProjData: an invalid variant) and write nothing.
  void LocalReqPutData(const char* group, const char* key, const QVariant& value);
  QString LocalReqGetQStrData(const char* group, const char* key, const QString& default_value);
  bool LocalReqGetBoolData(const char* group, const char* key, bool default_value);
  int LocalReqGetIntData(const char* group, const char* key, int default_value);
  double LocalReqGetDoubleData(const char* group, const char* key, double default_value);
  QByteArray LocalReqGetByteData(const char* group, const char* key,
                                 const QByteArray& default_value);
  QStringList LocalReqGetQStrListData(const char* group, const char* key);
  void LocalReqPutProjData(const char* group, const char* key, const QVariant& value);
  QVariant LocalReqGetProjData(const char* group, const char* key, const QVariant& default_value);
  void LocalReqRemoveProjData(const char* group);
  QStringList LocalReqCollectSinger(const QString& singer_id);
  void LocalReqUnCollectSinger(const QString& singer_id);

  // The provider stored under a type, or null. User-interface thread only.
  ModelProviderInterface* provider(PROVIDER_TYPE type) const { return providers_.value(type); }

 signals:
  // Life cycle.
  void SnRelease();
  void SnNetworkInitSuccess();
  void SnGrpcInitSuccess();

  // Rendering pipeline.
  void SnReqRenderingByWorkRendering(const WorkRenderingRequestEvent& event);
  void SnRepRenderingByWorkRendering(const WorkRenderingResponseEvent& event);

  // Works database.
  void SnReqGetUserWorkInfoListByDB();
  void SnReqInsertWorkInfoByDB(int work_temp_id, const std::shared_ptr<UserWorkInfo>& work_info);
  void SnReqInsertWorkInfoListByDB(const QList<std::shared_ptr<UserWorkInfo>>& work_info_list);
  void SnReqUpdateUserWorkInfoByDB(const std::shared_ptr<UserWorkInfo>& work_info);
  void SnReqUpdateUserWorkInfoPathByDB(int work_info_id, const QString& new_path);
  void SnReqUpdateUserWorkInfoSingersByDB(int work_info_id, const QStringList& singers);
  void SnReqUpdateUserWorkInfoModifyTimeByDB(int work_info_id, const QDateTime& time);
  void SnReqDeleteUserWorkInfoListByDB(const QList<int>& work_info_ids);
  void SnRepGetUserWorksSuccessByDB(const QList<std::shared_ptr<UserWorkInfo>>& work_info_list);
  void SnRepInsertWorkInfoFailByDb(int work_temp_id,
                                   const std::shared_ptr<UserWorkInfo>& work_info);
  void SnRepInsertWorkInfoSuccessByDb(int new_id, int work_temp_id,
                                      const std::shared_ptr<UserWorkInfo>& work_info);

  // Network client requests.
  void SnReqRefreshUserInfoWithTunevaleTokenByNet(bool is_force_refresh, bool is_user_request);
  void SnReqChatGetReplyByNet(const QString& chat_font_id, const ChatRequestInfo& info);
  void SnReqChatLikeByNet(const std::shared_ptr<ChatInfo>& info, bool is_like);
  void SnReqTunevaleLoginAnonymousByNet();
  void SnReqTunevaleGetQRCodeByNet(const QString& temp_access_token);
  void SnReqTunevaleQueryQRResultByNet(const QString& temp_access_token, const QString& uni_key);
  void SnReqInternalRenderingServerByNet();
  void SnReqUploadFileByNet(const QString& url, const QString& file_path,
                            NetworkProvider::UPLOAD_TYPE type, const QString& hash_id);
  void SnReqDownloadFileByNet(const QString& url, const QString& path,
                              NetworkProvider::DOWNLOAD_TYPE type, const QString& hash_id);
  void SnReqCheckUpdateVersionByNet();
  void SnReqMaterialData(const QString& type);
  void SnReqCheckTaskStatus(const QString& hash, bool is_first, const QString& task,
                            const QString& format);

  // Network client replies.
  void SnRepRefreshUserInfoWithTunevaleTokenFailByNet(bool is_user_request, const QString& err_msg);
  void SnRepRefreshUserInfoWithTunevaleTokenSuccessByNet(bool is_user_request);
  void SnRepChatGetReplyFailByNet(const QString& err_msg);
  void SnRepChatLikeReplyFailByNet(const QString& err_msg);
  void SnRepChatLikeReplySuccessByNet(const std::shared_ptr<ChatInfo>& info);
  void SnRepChatGetReplySuccessByNet(const std::shared_ptr<ChatInfo>& info);
  void SnRepRefreshTunevaleQRFail(const QString& err_msg);
  void SnRepTunevaleLoginAnonymousSuccessByNet(const QString& access_token);
  void SnRepTunevaleGetQRCodeSuccessByNet(const QString& url_str, const QString& query_uni_key);
  void SnRepTunevaleQueryQRResultSuccessByNet(const QString& tips, int stat_code);
  void SnRepInternalRenderingServerSuccessByNet(
      const QList<std::shared_ptr<DebugServerInfo>>& list);
  void SnRepInternalRenderingServerFailByNet(const QString& error);
  void SnRepUploadFileFailByNet(const QString& error, const QString& hash_id);
  void SnRepUploadFileSuccessByNet(const QString& result, const QString& hash_id);
  void SnRepUploadProgressChangedByNet(qint64 bytes_sent, qint64 total_len, const QString& hash_id);
  void SnRepCheckUpdateVersionFailByNet(const QString& err_msg);
  void SnRepCheckUpdateVersionSuccessByNet(const std::shared_ptr<AppUpdateInfo>& update_info);
  void SnRepDownloadStart(const QString& url, NetworkProvider::DOWNLOAD_TYPE type,
                          const QString& hash_id, AeaQt::HttpResponse* response);
  void SnRepDownloadProgressChangedByNet(const QString& url, qint64 progress, qint64 total_len,
                                         NetworkProvider::DOWNLOAD_TYPE type,
                                         const QString& hash_id);
  void SnRepDownloadFailByNet(const QString& url, const QString& err_msg,
                              NetworkProvider::DOWNLOAD_TYPE type, const QString& hash_id);
  void SnRepDownloadSuccessByNet(const QString& url, const QString& file,
                                 NetworkProvider::DOWNLOAD_TYPE type, const QString& hash_id);
  void SnRepMaterialDataFailByNet(const QString& err_msg);
  void SnRepMaterialDataSuccessByNet(const QList<std::shared_ptr<MaterialData>>& data);
  void SnRepCheckTaskStatusFailByNet(const QString& hash, const QString& err_msg);
  void SnRepTaskStartUpload(const QString& hash);
  void SnRepTaskNeedCheckStatus(const QString& hash);
  void SnRepTaskServerSuccess(const QString& hash, const QString& file_url, bool is_bgm = false);
  void SnRepTaskCountLimit(const QString& hash);

  // Template works.
  void SnReqLoadTemplateWorksByResource();
  void SnRepLoadTemplateWorksSuccessByResource(
      const QList<std::shared_ptr<TemplateWorkInfo>>& works);

 public slots:
  // Releases every provider and waits until each provider thread has ended; the providers
  // are deleted (each on its own thread). The settings operations give their defaults
  // afterwards.
  void SlRelease();

 private:
  // Runs |operation| on the settings store under the read lock, or returns |fallback|.
  template <typename Result, typename Operation>
  Result WithLocal(Operation operation, Result fallback);

  QMap<PROVIDER_TYPE, ModelProviderInterface*> providers_;
  // The providers' own threads, stopped and joined by SlRelease.
  QList<QThread*> threads_;
  // Provider threads that have finished; see SlRelease.
  std::atomic<int> threads_finished_{0};
  // The settings store is held apart from the map so that callers on other threads look it
  // up safely while the start stages add providers; release clears it under the write lock.
  mutable QReadWriteLock local_lock_;
  LocalProvider* local_ = nullptr;
};

// Registers every type that the hub's signals carry across threads.
void RegisterHubMetaTypes();

}  // namespace cantiva
