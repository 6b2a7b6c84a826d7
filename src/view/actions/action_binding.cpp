#include "view/actions/action_binding.h"

#include <QIcon>
#include <QShortcut>

namespace cantiva {

void DescribeItem(QAction* item, const EditorAction& action) {
  item->setObjectName(action.Name());
  if (action.icon != nullptr) item->setIcon(QIcon(QString::fromLatin1(action.icon)));
  item->setShortcuts(action.Keys());
  item->setShortcutContext(action.ShortcutContext());
}

QShortcut* BindShortcut(ActionId id, QWidget* owner) {
  const EditorAction& action = Action(id);
  auto* shortcut = new QShortcut(owner);
  shortcut->setObjectName(action.Name());
  shortcut->setKeys(action.Keys());
  shortcut->setContext(action.ShortcutContext());
  // The transport's keys toggle; a held key must not toggle them back and forth.
  shortcut->setAutoRepeat(action.context != ActionContext::kApplication);
  return shortcut;
}

}  // namespace cantiva
