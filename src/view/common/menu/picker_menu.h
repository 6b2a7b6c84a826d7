#pragma once

#include <QList>
#include <QMenu>
#include <QString>
#include <QVariant>

namespace cantiva {

// The common form of the small picker menus: a fixed width, a style sheet, a list of entries
// of which the one whose value equals the current value (exact comparison) is the only
// checkable, ticked one. Each entry carries its value as the action's data. A picker is
// built for one use and deletes itself when closed.
class PickerMenu : public QMenu {
  Q_OBJECT

 public:
  struct Entry {
    QString text;
    QVariant value;
  };

  // Re-applies the picker's sheet.
  void SetStyle();

 protected:
  PickerMenu(QWidget* parent, int fixed_width, const QString& sheet);

  // Appends the entries in order and ticks the one whose value is |current|; whether one was.
  bool AddEntries(const QList<Entry>& entries, const QVariant& current);
  // Appends one entry, ticked or not.
  QAction* AddEntry(const Entry& entry, bool ticked);

 private:
  QString sheet_;
};

}  // namespace cantiva
