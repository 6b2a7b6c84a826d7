#pragma once

#include <QFile>
#include <QPointer>

#include "http_response.h"

namespace AeaQt {

// The download mode: a header probe tells the announced length and whether the server takes
// byte ranges, then the body is written into the target file chunk by chunk, continuing a
// partial file when resuming is asked for and possible. The target is touched only once the
// server has answered without an error.
class DownloadResponse : public HttpResponse {
  Q_OBJECT

 public:
  // The probe gives up after this long and the transfer starts without what it would tell.
  static constexpr int kProbeTimeLimitMs = 30000;

  using HttpResponse::HttpResponse;

  void Start() override;
  void abort() override;

 private:
  void EndProbe();
  void StartTransfer();
  // The transfer's answer is a network error or an HTTP error status.
  bool IsErrorAnswer() const;
  // Opens the target on the transfer's first good answer (appending when the server took the
  // range); on failure aborts the transfer and fails.
  bool OpenTarget();
  void WriteChunk();
  void OnTransferFinished();
  void Fail(const QString& error_text);

  QPointer<QNetworkReply> probe_;
  QPointer<QNetworkReply> transfer_;
  QFile file_;
  qint64 announced_length_ = -1;
  bool takes_ranges_ = false;
  // Where the transfer starts in the file; the range asked for when above 0.
  qint64 offset_ = 0;
  bool aborted_ = false;
};

}  // namespace AeaQt
