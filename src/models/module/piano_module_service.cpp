/*
 * Fetches the piano roll's signal bus from SingleInstance for its callers.
 */
#include "models/module/piano_module_service.h"

#include "util/single_instance.h"

namespace cantiva {

PianoModuleService* PianoModuleService::instance() {
  return SingleInstance<PianoModuleService>::Get();
}

}  // namespace cantiva
