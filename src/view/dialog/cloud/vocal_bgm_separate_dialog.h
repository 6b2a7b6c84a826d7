#pragma once

#include <QDialog>

class QRadioButton;

namespace cantiva {

class FolderRow;

// Asks for the output format (".MP3" at first, or ".WAV") and folder of a vocal and
// accompaniment separation; the folder is the one remembered under
// "preferences_export_bgm_split_path" (the desktop until then, or when it is gone).
// Confirming with a folder stores it, emits postSettingResult(folder, "mp3" or "wav") and
// closes. Frameless, deleted when closed.
class VocalBgmSeparateDialog : public QDialog {
  Q_OBJECT

 public:
  explicit VocalBgmSeparateDialog(QWidget* parent = nullptr);

 signals:
  void postSettingResult(QString folder, QString format);

 public slots:
  void onPost();
  void onCancel();
  void showSelFileDialog();

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  QRadioButton* mp3_;
  FolderRow* folder_row_;
};

}  // namespace cantiva
