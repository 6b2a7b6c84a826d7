#pragma once

#include <QDialog>

class QCheckBox;

namespace cantiva {

// Warns that an accompaniment brings its own tempo and replaces the song's. "确认" stores
// "preferences_material_set_bpm_1" as the opposite of "下次不再提醒" and accepts; "取消"
// rejects and stores nothing. The caller reads the answer from finished(). Frameless tool
// window, deleted when closed.
class ImportBgmDialog : public QDialog {
  Q_OBJECT

 public:
  explicit ImportBgmDialog(QWidget* parent = nullptr);

 public slots:
  void onPost();
  void onCancel();

 private:
  QCheckBox* never_again_;
};

}  // namespace cantiva
