#include "view/create/open_editor_window.h"

#include "models/module/create_module_service.h"
#include "view/create/create_main_window.h"

namespace cantiva {

QWidget* OpenEditorWindow(UserWorkCenter::WorkOpenType type, int work_id, const QString& path) {
  auto* window = new CreateMainWindow();
  window->InitView();
  window->InitData();
  emit CreateModuleService::instance()->SnOpenProjectByCreateService(type, work_id, path);
  return window;
}

}  // namespace cantiva
