#pragma once

#include <QActionGroup>
#include <QList>
#include <QMenu>
#include <QString>

namespace cantiva {

// A styled single-choice list menu, at least |minimumWidth| wide, that deletes itself when
// closed. The chosen entry comes through QMenu::triggered; its action's data is the entry.
class MenuCommon : public QMenu {
  Q_OBJECT

 public:
  explicit MenuCommon(int minimumWidth, QWidget* parent = nullptr);

  // Replaces the entries; only the one at |tickedIndex| is checkable and ticked (none when
  // the index is outside the list).
  void setData(const QList<QString>& entries, int tickedIndex);
  void SetStyle();

 private:
  QActionGroup* group_ = nullptr;
};

}  // namespace cantiva
