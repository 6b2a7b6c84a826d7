#pragma once

#include <QDialog>
#include <QString>
#include <utility>

class QListWidget;

namespace cantiva {

// A read-only list of the editor's keyboard shortcuts in seven groups, in the platform's own
// notation of the keys: the rows of the editor actions' shortcut list, with the names and keys
// their actions are bound with. Built whole in the constructor; deleted when closed.
class ShortcutKeyShowDialog : public QDialog {
  Q_OBJECT

 public:
  using Entry = std::pair<QString, QString>;

  explicit ShortcutKeyShowDialog(QWidget* parent = nullptr);

  // Prepares |key| in place for the key cap and returns (name, key): an empty text reads
  // "暂无"; texts of 2, 3 or 5 characters are broken into pieces by carriage returns after
  // the first, second and third character (the last two of five stay together).
  static Entry generatePairData(const QString& name, QString& key);

 private:
  void initData();
  // Appends one row, and a separator after it when it ends a group.
  void addItem(const Entry& entry, bool ends_group);

  QListWidget* list_;
};

}  // namespace cantiva
