#pragma once

#include <QDialog>

namespace cantiva {

// Asks what to do with an unsaved project. Results: kSave after "保存", kDiscard after
// "不保存", kKeepEditing after "取消", Escape or the window's close: only the explicit
// "不保存" may lose the work. Deleted once closed.
class SaveTipsDialog : public QDialog {
  Q_OBJECT

 public:
  enum Result : int { kKeepEditing = -1, kDiscard = 0, kSave = 1 };

  explicit SaveTipsDialog(QWidget* parent = nullptr);

  // Escape and the close button end here: nothing is saved and nothing is discarded.
  void reject() override;
};

}  // namespace cantiva
