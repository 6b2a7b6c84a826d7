#pragma once

#include <QDialog>

class QLineEdit;
class QPushButton;
class QRadioButton;

namespace cantiva {

// Manual tempo measuring: shows a speed that the user types or measures by tapping (each
// measurement in a fresh ManualSpeedIngDialog), and on Confirm makes it one undoable tempo
// change of the open song: the only tempo from the project start, or a tempo at the start of
// the loop region. Not modal, stays on top, deleted when closed. The opener calls show() and
// then SpeedDialogShowed().
class ManualSpeedTestDialog : public QDialog {
  Q_OBJECT

 public:
  explicit ManualSpeedTestDialog(QWidget* parent = nullptr);

  // The loop region can be chosen as the target only when the open song's loop is on now.
  void SpeedDialogShowed();
  // Opens a fresh tapping window whose confirmed tempo replaces the speed.
  void StartTesting();
  // Applies the speed, clamped to 30 to 400, to the open song as one command and closes.
  void OnConfirm();
  // Closes without touching the song.
  void OnCancel();

 signals:
  // Just before the dialog closes by Cancel or Confirm.
  void CloseSpeedDialog();

 public slots:
  void SpeedChanged(float bpm);

 private:
  void BuildForm();
  QWidget* BuildEntries(QWidget* body);
  QWidget* BuildTargets(QWidget* body);
  void SetStartButtonHeld(bool held);
  void ApplyToSong();

  // True: the project start; false: the start of the selected (loop) region.
  bool to_project_start_ = true;
  // Beats per minute as typed, not clamped.
  float speed_ = 60.0f;
  QLineEdit* tempo_edit_ = nullptr;
  QLineEdit* speed_edit_ = nullptr;
  QPushButton* speed_start_button_ = nullptr;
  QRadioButton* project_start_pos_ = nullptr;
  QRadioButton* select_start_pos_ = nullptr;
};

}  // namespace cantiva
