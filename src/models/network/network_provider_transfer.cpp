// Uploads of one file as a multipart form and downloads of one URL into one file.
#include <QFileInfo>

#include "http/http_client.h"
#include "http/http_response.h"
#include "models/hub/model_provider.h"
#include "models/network/network_provider.h"
#include "util/path_utils.h"

namespace cantiva {

namespace {

constexpr char kCrashReportPart[] = "dump";
constexpr char kAudioPart[] = "file";
constexpr char kTaskPart[] = "task";
constexpr char kVocalToMidiTask[] = "wav2midi";
constexpr char kVocalSplitTask[] = "wavsplit";
constexpr char kUploadUnreadable[] = "上传失败，无法读取文件";
constexpr char kDownloadFailed[] = "下载失败，请稍后重试";
constexpr int kHttpTooManyRequests = 429;

ModelProvider* Hub() { return ModelProvider::instance(); }

// Only these two types carry a task part in their form, and only they can report the task-count
// limit.
bool IsCloudTask(NetworkProvider::UPLOAD_TYPE type) {
  return type == NetworkProvider::UPLOAD_VOCAL_TO_MIDI ||
         type == NetworkProvider::UPLOAD_VOCAL_SPLIT;
}

// Builds the form for one upload; the type decides the name of the file part and whether a task
// part is added. UPLOAD_VOCAL_SPLIT gives "file" and "task" = "wavsplit", while
// UPLOAD_CRASH_REPORT gives "dump" alone.
QMap<QString, AeaQt::FormPart> UploadForm(const QString& file_path,
                                          NetworkProvider::UPLOAD_TYPE type) {
  QMap<QString, AeaQt::FormPart> parts;
  const bool crash_report = type == NetworkProvider::UPLOAD_CRASH_REPORT;
  parts.insert(crash_report ? kCrashReportPart : kAudioPart, AeaQt::FormPart::File(file_path));
  if (IsCloudTask(type)) {
    parts.insert(kTaskPart, AeaQt::FormPart::Text(type == NetworkProvider::UPLOAD_VOCAL_TO_MIDI
                                                      ? kVocalToMidiTask
                                                      : kVocalSplitTask));
  }
  return parts;
}

}  // namespace

void NetworkProvider::SlUploadFile(const QString& url, const QString& file_path,
                                   const NetworkProvider::UPLOAD_TYPE& type,
                                   const QString& hash_id) {
  // Checked before the request is built, so a missing or unreadable file is reported at once under
  // its hash_id and no connection is made.
  if (!QFileInfo(file_path).isReadable()) {
    emit Hub()->SnRepUploadFileFailByNet(kUploadUnreadable, hash_id);
    return;
  }
  // Kept in a variable because the query parameter is added for crash reports only.
  AeaQt::HttpRequest request = Post(url, Headers::kCommon);
  if (type == UPLOAD_CRASH_REPORT) request.queryParam("debug", "true");
  // type is a reference to the caller's value; the failure handler needs its own copy.
  const UPLOAD_TYPE upload_type = type;
  request.bodyWithMultiPart(UploadForm(file_path, type))
      .onUploadProgress([hash_id](qint64 sent, qint64 total) {
        emit Hub()->SnRepUploadProgressChangedByNet(sent, total, hash_id);
      })
      .onSuccess([hash_id](const QByteArray& body) {
        emit Hub()->SnRepUploadFileSuccessByNet(QString::fromUtf8(body), hash_id);
      })
      .onFailedReply([hash_id, upload_type](QNetworkReply* reply) {
        // Without an HTTP answer, such as after a refused connection, the attribute is invalid and
        // toInt() gives 0, so the case falls through to the general failure below.
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        // Status 429 means a used-up task allowance only for the cloud tasks. A crash report
        // answered with 429 is an ordinary upload failure.
        if (status == kHttpTooManyRequests && IsCloudTask(upload_type)) {
          emit Hub()->SnRepTaskCountLimit(hash_id);
          return;
        }
        emit Hub()->SnRepUploadFileFailByNet(QString::fromUtf8(AeaQt::ErrorText(reply)), hash_id);
      })
      .exec();
}

// Announces the start with the response object, then reports progress and the end through signals
// that all carry url, type and hash_id, by which receivers can match them to the download.
void NetworkProvider::SlDownloadFile(const QString& url, const QString& path,
                                     const NetworkProvider::DOWNLOAD_TYPE& type,
                                     const QString& hash_id) {
  // Copied because the handlers below capture the value, not the caller's reference.
  const DOWNLOAD_TYPE download_type = type;
  // The target must stay inside its folder, whatever part of it came from a server.
  if (!PathUtils::HasNoParentStep(path) || !PathUtils::IsSafeFileName(QFileInfo(path).fileName())) {
    emit Hub()->SnRepDownloadFailByNet(url, kDownloadFailed, download_type, hash_id);
    return;
  }
  // The redirect policy follows http to http or https, and https to https, but refuses a step from
  // https down to http.
  AeaQt::HttpResponse* response =
      Get(url, Headers::kNone)
          .attribute(QNetworkRequest::RedirectPolicyAttribute,
                     QNetworkRequest::NoLessSafeRedirectPolicy)
          .download(path, true)
          .onDownloadFileProgress([url, download_type, hash_id](qint64 in_file, qint64 total) {
            emit Hub()->SnRepDownloadProgressChangedByNet(url, in_file, total, download_type,
                                                          hash_id);
          })
          .onDownloadFileError([url, download_type, hash_id](const QString&) {
            // The detailed error is dropped in favour of a fixed text for the user.
            emit Hub()->SnRepDownloadFailByNet(url, kDownloadFailed, download_type, hash_id);
          })
          .onSuccessReply([url, path, download_type, hash_id](QNetworkReply*) {
            emit Hub()->SnRepDownloadSuccessByNet(url, path, download_type, hash_id);
          })
          .exec();
  // Comes after exec() because the signal hands out the response that exec() returns.
  emit Hub()->SnRepDownloadStart(url, download_type, hash_id, response);
}

}  // namespace cantiva
