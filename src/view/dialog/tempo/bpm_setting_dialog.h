#pragma once

#include <QDialog>

class QLineEdit;

namespace cantiva {

// Asks for one tempo, 30 to 400 beats per minute with one decimal, starting from the user's
// preferred tempo. The tempo lives in the entry's text, which is corrected into range when
// the entry loses the focus (Return only does that) and again when the value is read.
// Modal, deleted when closed; the opener runs exec() and reads GetBpmValue() once accepted.
class BPMSettingDialog : public QDialog {
  Q_OBJECT

 public:
  explicit BPMSettingDialog(QWidget* parent = nullptr);

  // Always within 30.0 to 400.0, with one decimal.
  float GetBpmValue();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void BuildForm();
  void InitBpmEt();
  void ValidBpm();

  QLineEdit* bpm_et_ = nullptr;
};

}  // namespace cantiva
