#pragma once

#include <QDialog>

namespace cantiva {

// The confirmation before the singing method of the edited singing pattern is switched: the
// current method's parameters are not kept, unless the user asks for a new singing track
// that keeps them. The dialog only reports: SaveInfo with the answer before it closes by
// Confirm or Cancel (Escape rejects it without), and CreatePatternToSaveInfo on every change
// of the option. Modal, frameless, deleted when closed; the opener runs exec().
class SingMethodDialog : public QDialog {
  Q_OBJECT

 public:
  explicit SingMethodDialog(QWidget* parent = nullptr);

  void OnCancel();
  void OnConfirm();

 signals:
  void SaveInfo(bool confirmed);
  void CreatePatternToSaveInfo(bool keep);

 private:
  void BuildForm();
};

}  // namespace cantiva
