/*
 * Handles one marker file through a single QFile whose path is set in the constructor. Writing and
 * reading both go through Reopen, which drops the earlier handle so that each starts at the
 * beginning of the file.
 */
#include "view/shell/open_file_center.h"

#include <QDebug>
#include <QDir>
#include <QTextStream>

#include "util/path_utils.h"

namespace cantiva {

namespace {

QString BoolText(bool value) { return value ? "true" : "false"; }

}  // namespace

OpenFileCenter::OpenFileCenter(QObject* parent)
    : QObject(parent), marker_(QDir(PathUtils::GetLogPath()).filePath(kMarkerName)) {}

OpenFileCenter::~OpenFileCenter() {
  marker_.close();
  qDebug().noquote() << "open file center destroy";
}

void OpenFileCenter::WriteOpenFile(const QString& path) {
  if (!Reopen(QIODevice::WriteOnly | QIODevice::Truncate)) return;
  QTextStream stream(&marker_);
  stream << path;
  // Flushes the stream into the file and then the file to the system; the handle stays open, so
  // another reader could otherwise miss buffered text.
  stream.flush();
  marker_.flush();
}

bool OpenFileCenter::OpenFileIsExist() const {
  const bool exists = marker_.exists();
  qDebug().noquote() << "open file center file exist: " + BoolText(exists);
  return exists;
}

QString OpenFileCenter::OpenFileContent() {
  if (!Reopen(QIODevice::ReadOnly)) return QString();
  return QString::fromUtf8(marker_.readAll());
}

void OpenFileCenter::DeleteOpenFile() {
  if (!marker_.exists()) return;
  marker_.close();
  const bool removed = marker_.remove();
  qDebug().noquote() << "open file center delete file: " + BoolText(removed);
}

bool OpenFileCenter::Reopen(QIODevice::OpenMode mode) {
  // QFile refuses to open a file that is already open, so it is closed first.
  marker_.close();
  if (marker_.open(mode)) return true;
  qWarning().noquote() << "open file center cannot open " + marker_.fileName() + ": " +
                              marker_.errorString();
  return false;
}

}  // namespace cantiva
