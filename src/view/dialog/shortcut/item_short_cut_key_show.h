#pragma once

#include <QDialog>
#include <QString>
#include <utility>

namespace cantiva {

// One row of the shortcut list: the action's name at the left and its key text drawn as a
// key cap at the right.
class ItemShortCutKeyShow : public QDialog {
  Q_OBJECT

 public:
  ItemShortCutKeyShow(const std::pair<QString, QString>& entry, QWidget* parent = nullptr);

  const std::pair<QString, QString>& entry() const { return entry_; }

 private:
  std::pair<QString, QString> entry_;
};

}  // namespace cantiva
