#pragma once

#include <QString>

namespace cantiva {

inline constexpr int kExitStatusError = 1;

// How a window beneath the shell ends the program. The shell owns the exit sequence (the
// release of the providers, the toast and the audio engine, then the end of the event loop)
// and installs it here for as long as its application object lives; a window only asks for
// it. With nothing installed an exit only ends the event loop. User-interface thread only.
class ProgramExit {
 public:
  using ExitSequence = void (*)();
  using ErrorExitSequence = void (*)(bool is_successful, const QString& reason);

  ProgramExit() = delete;

  // Null for either puts back the plain end of the event loop.
  static void Install(ExitSequence exit, ErrorExitSequence exit_with_error);

  // The normal exit: the event loop ends with 0.
  static void Exit();
  // A start that cannot go on: the launch analytics event carries |is_successful| and
  // |reason|, then the event loop ends with kExitStatusError.
  static void ExitWithError(bool is_successful, const QString& reason);

 private:
  static inline ExitSequence exit_ = nullptr;
  static inline ErrorExitSequence exit_with_error_ = nullptr;
};

}  // namespace cantiva
