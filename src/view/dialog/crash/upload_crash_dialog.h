#pragma once

#include <QDialog>
#include <QString>

class QCheckBox;

namespace cantiva {

// Asks after a crash whether its report, and the project that was open, may be sent, and
// whether to stop asking. "允许" keeps both choices and starts the upload; "拒绝" and the
// close button only drop the pending dump. Deleted when closed.
class UploadCrashDialog : public QDialog {
  Q_OBJECT

 public:
  UploadCrashDialog(QString dump_id, int work_id, QWidget* parent = nullptr);

 public slots:
  void onOpenLog();
  void onPost();
  void onCancel();

 private:
  QString dump_id_;
  int work_id_;
  QCheckBox* project_box_;
  QCheckBox* no_reminder_box_;
};

}  // namespace cantiva
