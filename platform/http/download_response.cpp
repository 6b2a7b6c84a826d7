/*
 * Downloads a file with two requests: a probe that is cut off once its answer has begun, and a
 * transfer that writes the body to disk. Start() leads to EndProbe() and StartTransfer(); then
 * WriteChunk() takes arriving data and OnTransferFinished() judges the result. Failures go through
 * Fail(), which closes the file, emits the error and calls Finish().
 */
#include "download_response.h"

#include <QFileInfo>

#include "http_request.h"

namespace AeaQt {

namespace {

constexpr char kAbortedText[] = "Operation canceled";
constexpr int kHttpPartialContent = 206;
constexpr int kHttpFirstErrorStatus = 400;

}  // namespace

void DownloadResponse::Start() {
  probe_ = Send(BuildRequest());
  LimitTime(probe_, kProbeTimeLimitMs);
  // The first body bytes show that the headers are in; the finished signal covers an empty body
  // and a failed probe.
  connect(probe_, &QNetworkReply::readyRead, this, &DownloadResponse::EndProbe);
  connect(probe_, &QNetworkReply::finished, this, &DownloadResponse::EndProbe);
}

void DownloadResponse::abort() {
  // Set before the replies are aborted, because abort() emits finished, and EndProbe() must then
  // see the flag to fail instead of starting the transfer.
  aborted_ = true;
  if (probe_) probe_->abort();
  if (transfer_) transfer_->abort();
}

void DownloadResponse::EndProbe() {
  QNetworkReply* probe = probe_;
  if (probe == nullptr) return;
  // Cleared and disconnected before the probe is aborted below, whose finished signal would
  // otherwise enter this method again.
  probe_ = nullptr;
  probe->disconnect(this);
  // A failed probe leaves the length at -1 and ranges off, so the transfer starts from byte 0.
  if (probe->attribute(QNetworkRequest::HttpStatusCodeAttribute).isValid() &&
      probe->error() == QNetworkReply::NoError) {
    const QVariant length = probe->header(QNetworkRequest::ContentLengthHeader);
    if (length.isValid()) announced_length_ = length.toLongLong();
    takes_ranges_ = probe->hasRawHeader("Content-Range") || probe->hasRawHeader("Accept-Ranges");
  }
  if (probe->isRunning()) probe->abort();
  probe->deleteLater();
  if (aborted_) {
    Fail(kAbortedText);
    return;
  }
  StartTransfer();
}

void DownloadResponse::StartTransfer() {
  file_.setFileName(spec_.download_path);
  const QFileInfo existing(spec_.download_path);
  const bool can_resume = spec_.resume && takes_ranges_ && announced_length_ >= 0 &&
                          existing.isFile() && existing.isReadable();
  // The file already has the announced size, so no transfer is made, and receivers of finished
  // must accept a null reply.
  if (can_resume && existing.size() == announced_length_) {
    emit downloadFileProgress(announced_length_, announced_length_);
    emit finished(static_cast<QNetworkReply*>(nullptr));
    Finish();
    return;
  }
  // With 1000 bytes announced and 400 on disk, the transfer asks for "bytes=400-". A file longer
  // than announced is fetched again from 0.
  offset_ = can_resume && existing.size() < announced_length_ ? existing.size() : 0;
  QNetworkRequest request = BuildRequest();
  if (offset_ > 0) request.setRawHeader("Range", "bytes=" + QByteArray::number(offset_) + "-");
  transfer_ = Send(request);
  connect(transfer_, &QNetworkReply::readyRead, this, &DownloadResponse::WriteChunk);
  connect(transfer_, &QNetworkReply::finished, this, &DownloadResponse::OnTransferFinished);
}

bool DownloadResponse::IsErrorAnswer() const {
  const int status = transfer_->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
  return transfer_->error() != QNetworkReply::NoError || status >= kHttpFirstErrorStatus;
}

bool DownloadResponse::OpenTarget() {
  const int status = transfer_->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
  // A server that answers a range request with the whole body starts the file afresh.
  if (offset_ > 0 && status != kHttpPartialContent) offset_ = 0;
  if (announced_length_ < 0) {
    const QVariant length = transfer_->header(QNetworkRequest::ContentLengthHeader);
    if (length.isValid()) announced_length_ = offset_ + length.toLongLong();
  }
  const QIODevice::OpenMode mode = offset_ > 0 ? QIODevice::WriteOnly | QIODevice::Append
                                               : QIODevice::WriteOnly | QIODevice::Truncate;
  if (file_.open(mode)) return true;
  QNetworkReply* transfer = transfer_;
  // Disconnected first, because abort() emits finished and OnTransferFinished() would then end the
  // download a second time.
  transfer->disconnect(this);
  transfer->abort();
  Fail(file_.errorString());
  return false;
}

void DownloadResponse::WriteChunk() {
  // An error answer's body (a 404 page) is no file content: the target is opened only for a
  // good answer, so an error leaves it as it was; the finish reports the failure.
  if (IsErrorAnswer()) return;
  if (!file_.isOpen() && !OpenTarget()) return;
  const QByteArray chunk = transfer_->readAll();
  if (file_.write(chunk) != chunk.size()) {
    QNetworkReply* transfer = transfer_;
    transfer->disconnect(this);
    transfer->abort();
    Fail(file_.errorString());
    return;
  }
  // The size includes resumed bytes: 400 kept plus 100 received is reported as 500 of 1000.
  emit downloadFileProgress(file_.size(), announced_length_);
}

void DownloadResponse::OnTransferFinished() {
  QNetworkReply* transfer = transfer_;
  if (IsErrorAnswer()) {
    Fail(QString::fromUtf8(ErrorText(transfer)));
    return;
  }
  // An empty body still makes the (empty) file.
  if (!file_.isOpen() && !OpenTarget()) return;
  if (transfer->bytesAvailable() > 0) WriteChunk();
  // A failed write in WriteChunk() has closed the file through Fail(), so the end is already
  // reported.
  if (!file_.isOpen()) return;
  // A connection that ends early without an error still leaves a short file: it is kept for
  // a later resume, but the download has not succeeded.
  if (announced_length_ >= 0 && file_.size() != announced_length_) {
    Fail(QStringLiteral("incomplete download: %1 of %2 bytes")
             .arg(file_.size())
             .arg(announced_length_));
    return;
  }
  // Closed before finished is emitted, so that receivers find the whole file flushed to disk.
  file_.close();
  emit finished(transfer);
  Finish();
}

void DownloadResponse::Fail(const QString& error_text) {
  file_.close();
  emit downloadFileError(error_text);
  Finish();
}

}  // namespace AeaQt
