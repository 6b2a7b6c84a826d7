/*
 * Holds two function pointers shared by the whole program and, on a request to exit, calls the
 * matching one, or ends the Qt event loop itself when that pointer is null.
 */
#include "view/common/contract/program_exit.h"

#include <QCoreApplication>

namespace cantiva {

void ProgramExit::Install(ExitSequence exit, ErrorExitSequence exit_with_error) {
  exit_ = exit;
  exit_with_error_ = exit_with_error;
}

void ProgramExit::Exit() {
  if (exit_ != nullptr) {
    exit_();
  } else {
    QCoreApplication::exit(0);
  }
}

void ProgramExit::ExitWithError(bool is_successful, const QString& reason) {
  if (exit_with_error_ != nullptr) {
    exit_with_error_(is_successful, reason);
  } else {
    QCoreApplication::exit(kExitStatusError);
  }
}

}  // namespace cantiva
