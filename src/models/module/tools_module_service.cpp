/*
 * Fetches the tools module's signal bus from SingleInstance, for emitters and listeners alike.
 */
#include "models/module/tools_module_service.h"

#include "util/single_instance.h"

namespace cantiva {

ToolsModuleService::ToolsModuleService() = default;

ToolsModuleService* ToolsModuleService::instance() {
  return SingleInstance<ToolsModuleService>::Get();
}

}  // namespace cantiva
