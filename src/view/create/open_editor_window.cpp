/*
 * Builds the editor window in a fixed order: background loading, construction, view, then data.
 */
#include "view/create/open_editor_window.h"

#include "models/module/create_module_service.h"
#include "view/create/create_main_window.h"
#include "view/create/editor_resources.h"

namespace cantiva {

QWidget* MakeEditorWindow() {
  StartLoadingEditorResources();
  auto* window = new CreateMainWindow();
  window->InitView();
  window->InitData();
  return window;
}

QWidget* OpenEditorWindow(UserWorkCenter::WorkOpenType type, int work_id, const QString& path) {
  QWidget* window = MakeEditorWindow();
  // Emitted last: a signal reaches just the slots connected by then, so the window must be
  // initialised first.
  emit CreateModuleService::instance()->SnOpenProjectByCreateService(type, work_id, path);
  return window;
}

}  // namespace cantiva
