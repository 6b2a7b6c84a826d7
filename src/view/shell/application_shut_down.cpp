/*
 * Runs the teardown steps in a fixed order, with ShutDownServices last, once the widgets and
 * managers are gone.
 */
#include "view/shell/application_shut_down.h"

#include "models/hub/model_provider.h"
#include "models/hub/services_shut_down.h"
#include "util/single_instance.h"
#include "view/common/common_widgets.h"
#include "view/shell/log/app_monitor_control.h"
#include "view/shell/log/message_routing.h"
#include "view/shell/module_factory.h"

namespace cantiva {

void ShutDownApplication() {
  RestoreMessageRouting();
  // The hub may not exist, as when InitCantiva returned early, and then there is nothing to
  // release.
  if (ModelProvider* hub = SingleInstance<ModelProvider>::Existing()) hub->SlRelease();
  DestroyCommonWidgets();
  SingleInstance<AppMonitorControl>::Destroy();
  ModuleFactory::DestroyManagers();
  ShutDownServices();
}

}  // namespace cantiva
