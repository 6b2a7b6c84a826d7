/*
 * Fetches the home page's signal bus from SingleInstance for its callers.
 */
#include "models/module/home_module_service.h"

#include "util/single_instance.h"

namespace cantiva {

HomeModuleService* HomeModuleService::instance() {
  return SingleInstance<HomeModuleService>::Get();
}

}  // namespace cantiva
