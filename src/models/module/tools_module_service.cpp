#include "models/module/tools_module_service.h"

#include "models/util/application_thread.h"
#include "util/single_instance.h"

namespace cantiva {

ToolsModuleService::ToolsModuleService() { MoveToApplicationThread(this); }

ToolsModuleService* ToolsModuleService::instance() {
  return SingleInstance<ToolsModuleService>::Get();
}

}  // namespace cantiva
