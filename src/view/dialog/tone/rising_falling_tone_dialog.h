#pragma once

#include <QDialog>

class QLineEdit;

namespace cantiva {

class FixUpIntValidator;

// Asks for the transposition of an audio pattern in whole semitones, −6 to +6, typed or
// picked from a menu. An unfinished entry is repaired to 6 when its editing ends (Return only
// does that, and so does Confirm before it reads the entry). Confirm reports a value that
// differs from the one the dialog was opened with through notifyToneChange; the opener changes
// the pattern. Frameless, deleted when closed.
class RisingFallingToneDialog : public QDialog {
  Q_OBJECT

 public:
  RisingFallingToneDialog(int tone, QWidget* parent = nullptr);

 signals:
  // The new transposition in semitones; at most once, on Confirm, for a changed value.
  void notifyToneChange(int tone);

 public slots:
  // The pick menu of 6 down to −6, 222 px above the mouse cursor.
  void toneSelClick();

 private:
  void BuildForm();
  void initToneEdit();
  void OnConfirm();
  // What leaving the entry does: an unfinished text is repaired.
  void FinishEditing();

  int tone_;
  QLineEdit* tone_edit_ = nullptr;
  FixUpIntValidator* validator_ = nullptr;
};

}  // namespace cantiva
