#pragma once

#include <QDialog>
#include <QPointer>
#include <QString>

#include "http/http_response.h"
#include "models/network/network_provider.h"
#include "models/update/app_version_info.h"

class QLabel;
class QProgressBar;
class QPushButton;
class QWidget;

namespace cantiva {

// Offers a newer version, downloads its package with progress and hands a package whose
// checksum matches to the platform's installer. A forced version cannot be ignored or
// closed from the title bar. Deleted when closed.
class UpdateVersionDialog : public QDialog {
  Q_OBJECT

 public:
  UpdateVersionDialog(AppVersionInfo info, QWidget* parent = nullptr);

  // "12.3 MB / 85.0 MB": |received| and |total| in units of 1,024,000 bytes.
  static QString ProgressText(qint64 received, qint64 total);

 public slots:
  void onIgnore();
  void onPost();
  void onCancel();
  void SlDownloadStart(const QString& url, NetworkProvider::DOWNLOAD_TYPE type,
                       const QString& hash_id, QPointer<AeaQt::HttpResponse> handle);
  void SlDownloadProgressChanged(const QString& url, qint64 received, qint64 total,
                                 NetworkProvider::DOWNLOAD_TYPE type, const QString& hash_id);
  void SlDownloadFail(const QString& url, const QString& err_msg,
                      NetworkProvider::DOWNLOAD_TYPE type, const QString& hash_id);
  void SlDownloadSuccess(const QString& url, const QString& file,
                         NetworkProvider::DOWNLOAD_TYPE type, const QString& hash_id);

 private:
  void BuildForm();
  void ConnectHub();
  void showUpdateUI(bool downloading);
  void startPlatformUpdate();
  // An error toast with |text|, then the offer state.
  void Fail(const QString& text);
  // Asks the transfer's own thread to stop it, and forgets it.
  void AbortTransfer(QPointer<AeaQt::HttpResponse> handle);

  AppVersionInfo info_;
  QString package_path_;
  QPointer<AeaQt::HttpResponse> download_handle_;
  bool downloading_ = false;

  QPushButton* close_button_;
  QPushButton* ignore_button_;
  QPushButton* update_button_;
  QPushButton* cancel_button_;
  QWidget* progress_row_;
  QProgressBar* progress_bar_;
  QLabel* progress_label_;
};

}  // namespace cantiva
