/*
 * Works out the VST3 folder afresh on each call, the environment variable first and the platform's
 * default after it.
 */
#include <QDir>
#include <QStandardPaths>

#include "privileged_runner/privileged_mover.h"

namespace privileged_runner {

namespace {

constexpr char kFolderVariable[] = "CANTIVA_VST3_FOLDER";

}  // namespace

QString Vst3Folder() {
  // An unset variable also reads as an empty string, so one test covers both.
  const QString chosen = qEnvironmentVariable(kFolderVariable);
  if (!chosen.isEmpty()) return chosen;
#if defined(__APPLE__)
  return QStringLiteral("/Library/Audio/Plug-Ins/VST3");
#else
  return QDir(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation))
      .filePath(QStringLiteral("vst3"));
#endif
}

}  // namespace privileged_runner
