#pragma once

#include <QDialog>

class QLineEdit;
class QPushButton;

namespace cantiva {

class FolderRow;

// Asks for the file name and folder of a MIDI export. The name starts as the front work's
// file name and takes at most 20 characters and no path separator; the folder is the one
// remembered under "preferences_export_midi_path" (the desktop until then, or when it is
// gone). Confirming with both filled in asks before an existing file of that name is
// overwritten, then stores the folder, emits postSettingResult and closes. Frameless, deleted
// when closed.
class ExportMidiDialog : public QDialog {
  Q_OBJECT

 public:
  static constexpr int kMaxNameLength = 20;

  explicit ExportMidiDialog(QWidget* parent = nullptr);

 signals:
  void postSettingResult(QString name, QString folder);

 public slots:
  void onPost();
  void onCancel();
  void showSelFileDialog();

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  QLineEdit* name_edit_;
  FolderRow* folder_row_;
};

}  // namespace cantiva
