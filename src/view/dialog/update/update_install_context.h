#pragma once

#include <QString>
#include <functional>
#include <memory>

#include "self_update/self_update.h"

namespace cantiva {

// What the update dialog needs of the world to install: the platform's installer, the
// action that ends the program, and the folder of the running program. Tests put their own
// in place with a ScopedInstanceOverride.
struct UpdateInstallContext {
  static UpdateInstallContext* instance();

  std::function<std::unique_ptr<self_update::Installer>()> make_installer;
  std::function<void()> exit_app;
  std::function<QString()> program_folder;

  UpdateInstallContext();
};

}  // namespace cantiva
