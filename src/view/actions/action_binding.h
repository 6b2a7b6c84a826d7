#pragma once

#include <QAction>
#include <QMenu>
#include <utility>

#include "view/actions/editor_action.h"

class QShortcut;
class QWidget;

namespace cantiva {

// Gives |item| the table's object name, icon, keys and key context of |action|.
void DescribeItem(QAction* item, const EditorAction& action);

// Appends |id|'s item to |menu| with the table's text, icon and keys; |handler| is what
// QMenu::addAction takes after the text (a receiver and its slot or functor), or nothing.
template <typename... Handler>
QAction* AddActionItem(QMenu* menu, ActionId id, Handler&&... handler) {
  const EditorAction& action = Action(id);
  QAction* item = menu->addAction(action.MenuText(), std::forward<Handler>(handler)...);
  DescribeItem(item, action);
  return item;
}

// A shortcut owned by |owner| on |id|'s keys, live in the table's context; the owner connects
// its activated() to the behaviour.
QShortcut* BindShortcut(ActionId id, QWidget* owner);

}  // namespace cantiva
