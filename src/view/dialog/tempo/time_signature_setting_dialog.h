#pragma once

#include <QDialog>
#include <QList>

class QLineEdit;
class QPushButton;

namespace cantiva {

// Asks for a time signature, starting from the user's preferred one. The numerator is kept
// within 1 to 16; the denominator is snapped to 1, 2, 4, 8 or 16 and can also be picked from
// a menu. Both live in their entries' texts, corrected when an entry loses the focus (Return
// only does that) and again when a value is read. Frameless, deleted when closed; the opener
// shows it with open() and reads both values once it is accepted.
class TimeSignatureSettingDialog : public QDialog {
  Q_OBJECT

 public:
  explicit TimeSignatureSettingDialog(QWidget* parent = nullptr);

  // The numerator, 1 to 16.
  int GetTimeSignatureValue1();
  // The denominator, one of 1, 2, 4, 8 and 16.
  int GetTimeSignatureValue2();

 public slots:
  // The denominator pick menu at the mouse cursor, the current denominator checked.
  void ShowTSSelMenu();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void BuildForm();
  void InitTSEt1();
  void InitTSEt2();
  void InitEntry(QLineEdit* entry, const char* key, int fallback);
  void ValidTs(bool numerator);

  // The allowed denominators, ascending; the first and last bound both entries.
  QList<int> values_;
  QLineEdit* ts1_et_ = nullptr;
  QLineEdit* ts2_et_ = nullptr;
  QPushButton* sel_bt_ = nullptr;
};

}  // namespace cantiva
