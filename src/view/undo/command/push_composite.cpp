#include "view/undo/command/push_composite.h"

#include "models/module/undo_module_service.h"

namespace cantiva {

bool PushComposite(QUndoCommand* parent) {
  if (!parent) return false;
  if (parent->childCount() == 0) {
    delete parent;
    return false;
  }
  emit UndoModuleService::instance()->PushCommand(parent);
  return true;
}

}  // namespace cantiva
