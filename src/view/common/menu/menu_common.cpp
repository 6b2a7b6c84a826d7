/*
 * Sets up a frameless popup and fills it from a list of strings; setData may be called again, as
 * it removes the earlier actions and their group first.
 */
#include "view/common/menu/menu_common.h"

#include <QActionGroup>

#include "view/common/menu/menu_styles.h"

namespace cantiva {

MenuCommon::MenuCommon(int minimumWidth, QWidget* parent) : QMenu(parent) {
  setAttribute(Qt::WA_TranslucentBackground);
  setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
  setAttribute(Qt::WA_DeleteOnClose);
  setMinimumWidth(minimumWidth);
  SetStyle();
}

void MenuCommon::SetStyle() { setStyleSheet(menu_styles::MenuCommonStyle()); }

void MenuCommon::setData(const QList<QString>& entries, int tickedIndex) {
  clear();
  // Null on the first call, where delete does nothing. Later it removes the previous group, which
  // would otherwise stay a child of the menu until the menu is destroyed.
  delete group_;
  group_ = new QActionGroup(this);
  group_->setExclusive(true);
  for (int i = 0; i < entries.size(); ++i) {
    QAction* action = addAction(entries.at(i));
    action->setData(entries.at(i));
    if (i == tickedIndex) {
      action->setCheckable(true);
      action->setChecked(true);
    }
    group_->addAction(action);
  }
}

}  // namespace cantiva
