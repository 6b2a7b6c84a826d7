/*
 * Turns one stored crash dump into an upload: the files are gathered in a staging folder, zipped
 * beside it and handed to the network layer through the ModelProvider hub. Control returns before
 * the outcome is known; the rest happens in the reply handlers, which recognise their upload by
 * the archive path. The handlers are therefore connected before the request is emitted.
 */
#include "view/dialog/crash/crash_log_utils.h"

#include <JlCompress.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "models/hub/model_provider.h"
#include "models/local/setting_keys.h"
#include "models/network/network_settings.h"
#include "models/telemetry/sensor_center.h"
#include "models/util/model_log.h"
#include "models/work/user_work_center.h"
#include "util/path_utils.h"
#include "util/single_instance.h"

namespace cantiva {

namespace {

constexpr char kDumpFolder[] = "mac";
constexpr char kDumpSuffix[] = ".dmp";
constexpr char kStagingPrefix[] = "upload_";
constexpr char kArchiveSuffix[] = ".zip";
constexpr char kUploadPath[] = "/diag/upload";

// An empty id stands for "no dump waiting".
void ClearPendingDump() {
  ModelProvider::instance()->LocalReqPutData(settings::kGroupCrashWithLog,
                                             settings::kLatestCrashDumpId, QString());
}

}  // namespace

CrashLogUtils* CrashLogUtils::instance() { return SingleInstance<CrashLogUtils>::Get(); }

void CrashLogUtils::UploadCrashLogWithProFile(const QString& dump_id, int work_id, bool add_work) {
  ClearPendingDump();
  const QDir dumps(PathUtils::getMiniDumpPathByPlatform(kDumpFolder));
  // The id comes from the settings file and names files: it must stay a plain name.
  if (!PathUtils::IsSafeFileName(dump_id)) {
    MODEL_LOG(WARNING, LOG_CAT_APP) << "崩溃日志编号无效：" << dump_id;
    return;
  }
  // For the id "a1" the dump is "a1.dmp", the staging folder "upload_a1" and the archive
  // "upload_a1.zip". The archive lies beside the staging folder, not in it, so it cannot be packed
  // into itself.
  const QString staging = dumps.filePath(kStagingPrefix + dump_id);
  const QString archive = staging + kArchiveSuffix;
  // Leftovers of an earlier attempt must go first: QFile::copy refuses to overwrite, and an old
  // file would be packed as well.
  QDir(staging).removeRecursively();
  QDir().mkpath(staging);

  const QString dump = dumps.filePath(dump_id + kDumpSuffix);
  if (!QFileInfo::exists(dump)) {
    ClearPendingDump();
    return;
  }
  QFile::copy(dump, QDir(staging).filePath(dump_id + kDumpSuffix));
  // The backup is an extra: when there is no path or no file, the report goes out with the dump
  // alone.
  if (add_work) {
    QString backup;
    UserWorkCenter::instance()->GetWorkBackupPath(work_id, backup);
    if (!backup.isEmpty() && QFileInfo::exists(backup)) {
      QFile::copy(backup, QDir(staging).filePath(QFileInfo(backup).fileName()));
    }
  }
  if (!JlCompress::compressDir(archive, staging, true)) {
    // A failed packing may leave a partial archive behind.
    QFile::remove(archive);
    MODEL_LOG(WARNING, LOG_CAT_APP) << "崩溃日志打包失败：" << archive;
    return;
  }
  ConnectReplies(archive, dump_id);
  // The archive path is passed twice, as the file to send and as the tag that the replies carry
  // back.
  emit ModelProvider::instance()->SnReqUploadFileByNet(
      NetworkSettings::AppServiceUrl() + kUploadPath, archive, NetworkProvider::UPLOAD_CRASH_REPORT,
      archive);
}

// The handlers run after this call has returned, so they capture the path and the id by value.
void CrashLogUtils::ConnectReplies(const QString& archive, const QString& dump_id) {
  ModelProvider* hub = ModelProvider::instance();
  connect(hub, &ModelProvider::SnRepUploadProgressChangedByNet, this,
          [archive](qint64 sent, qint64 total, const QString& hash_id) {
            if (hash_id != archive) return;
            MODEL_LOG(INFO, LOG_CAT_NETWORK) << "上传进度======：" << sent << " " << total;
          });
  connect(hub, &ModelProvider::SnRepUploadFileFailByNet, this,
          [archive](const QString& error, const QString& hash_id) {
            if (hash_id != archive) return;
            MODEL_LOG(WARNING, LOG_CAT_NETWORK) << "上传失败======：" << error;
            QFile::remove(archive);
          });
  connect(hub, &ModelProvider::SnRepUploadFileSuccessByNet, this,
          [archive, dump_id](const QString& result, const QString& hash_id) {
            if (hash_id != archive) return;
            MODEL_LOG(INFO, LOG_CAT_NETWORK) << "上传完成：" << result << "，" << archive;
            QFile::remove(archive);
            // The crash event is sent on success only; a failed upload is logged and its archive
            // deleted.
            SensorCenter::instance()->SendCrashEvent(dump_id);
          });
}

}  // namespace cantiva
