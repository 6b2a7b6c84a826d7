/*
 * Scans from index 1 and returns the first existing file, so later files are ignored.
 */
#include "view/shell/command_line_project.h"

#include <QFileInfo>

#include "view/shell/home_screenshot.h"

namespace cantiva {

QString ProjectPathFromArguments(const QStringList& arguments) {
  for (qsizetype i = 1; i < arguments.size(); ++i) {
    const QString& argument = arguments[i];
    if (argument == QLatin1String(HomeScreenshot::kOption)) {
      // The option's value is skipped too, so it is not taken for a project.
      ++i;
      continue;
    }
    if (argument.startsWith(QLatin1Char('-'))) continue;
    const QFileInfo file(argument);
    if (file.isFile()) return file.absoluteFilePath();
  }
  return QString();
}

}  // namespace cantiva
