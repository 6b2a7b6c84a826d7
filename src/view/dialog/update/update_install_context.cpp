/*
 * Binds the three actions to the real platform installer, program exit and program folder; being
 * std::function members, each can be replaced on its own.
 */
#include "view/dialog/update/update_install_context.h"

#include <QCoreApplication>

#include "util/single_instance.h"
#include "view/common/contract/program_exit.h"

namespace cantiva {

UpdateInstallContext* UpdateInstallContext::instance() {
  return SingleInstance<UpdateInstallContext>::Get();
}

UpdateInstallContext::UpdateInstallContext()
    : make_installer(&self_update::MakePlatformInstaller),
      exit_app(&ProgramExit::Exit),
      program_folder(&QCoreApplication::applicationDirPath) {}

}  // namespace cantiva
