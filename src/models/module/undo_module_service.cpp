/*
 * Fetches the undo history's signal bus from SingleInstance for its callers.
 */
#include "models/module/undo_module_service.h"

#include "util/single_instance.h"

namespace cantiva {

UndoModuleService* UndoModuleService::instance() {
  return SingleInstance<UndoModuleService>::Get();
}

}  // namespace cantiva
