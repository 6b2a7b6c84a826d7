#include "models/module/home_module_service.h"

#include "models/util/application_thread.h"
#include "util/single_instance.h"

namespace cantiva {

HomeModuleService::HomeModuleService() { MoveToApplicationThread(this); }

HomeModuleService* HomeModuleService::instance() {
  return SingleInstance<HomeModuleService>::Get();
}

}  // namespace cantiva
