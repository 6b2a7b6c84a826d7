/*
 * Shows a path by starting an osascript that selects it in the Finder, and opens a folder through
 * url_opener when that cannot be started or the platform is not macOS.
 */
#include "file_reveal/file_reveal.h"

#include <QFileInfo>
#include <QProcess>
#include <QStringList>
#include <QUrl>

#include "url_opener/url_opener.h"

namespace file_reveal {

namespace {

#ifdef Q_OS_MACOS
// The path arrives as the script's first argument, so no character of it can change the
// script.
bool SelectInFinder(const QString& path) {
  const QStringList lines = {"on run argv", "tell application \"Finder\"",
                             "activate",    "select POSIX file (item 1 of argv)",
                             "end tell",    "end run"};
  QStringList arguments;
  for (const QString& line : lines) arguments << QStringLiteral("-e") << line;
  arguments << path;
  return QProcess::startDetached(QStringLiteral("osascript"), arguments);
}
#else
bool SelectInFinder(const QString&) { return false; }
#endif

bool OpenHoldingFolder(const QString& path) {
  const QFileInfo info(path);
  // An existing folder opens itself, while /a/b.txt opens /a. A path that does not exist is no
  // folder, so its parent is opened.
  const QString folder = info.isDir() ? info.absoluteFilePath() : info.absolutePath();
  return url_opener::Open(QUrl::fromLocalFile(folder));
}

}  // namespace

bool Reveal(const QString& path) { return SelectInFinder(path) || OpenHoldingFolder(path); }

}  // namespace file_reveal
