/*
 * Renames a work in one or two steps and reports either the new path or a message.
 * RenameWorkOnDisk decides whether the folder moves, and RenameFileIn renames the file in
 * whichever folder then holds it.
 */
#include "view/home/works/work_rename.h"

#include <QDir>
#include <QFileInfo>

#include "util/path_utils.h"

namespace cantiva {

namespace {

QString FolderExists(const QString& name) {
  return name + QString::fromUtf8("目录已存在，请更换名称。");
}

QString FileExists(const QString& name) {
  return name + QString::fromUtf8("文件已存在，请更换名称。");
}

QString RenameFailed() { return QString::fromUtf8("重命名失败，请重新尝试更换名称～"); }

// Renames the project file inside |folder| from |old_name| to |new_name|.
WorkRenameResult RenameFileIn(const QString& folder, const QString& old_name,
                              const QString& new_name, const QString& extension) {
  const QString from =
      QDir(folder).filePath(PathUtils::EnsureFilenameExtension(old_name, extension));
  const QString to = PathUtils::ToNativeFilePath(
      PathUtils::FileInFolder(folder, PathUtils::EnsureFilenameExtension(new_name, extension)));
  // Tested ahead of the rename so that a taken name gets its own message and not the general
  // failure.
  if (QFileInfo::exists(to)) return {QString(), FileExists(new_name)};
  if (!PathUtils::RenameFile(from, to, false)) return {QString(), RenameFailed()};
  return {to, QString()};
}

}  // namespace

WorkRenameResult RenameWorkOnDisk(const QString& path, const QString& new_name) {
  // Comes first because the name is joined into folder and file paths below.
  if (!PathUtils::IsSafeFileName(new_name)) return {QString(), RenameFailed()};
  const QString old_name = PathUtils::GetBaseName(path);
  const QString extension = PathUtils::GetExtension(path);
  const QString folder = PathUtils::GetAbsolutePath(path);
  // For <p>/Mix/A.mela3 the folder "Mix" differs from "A", so only the file changes, giving
  // <p>/Mix/B.mela3.
  if (QFileInfo(folder).fileName() != old_name) {
    return RenameFileIn(folder, old_name, new_name, extension);
  }
  const QString new_folder = PathUtils::FileInFolder(PathUtils::GetUpAbsolutePath(path), new_name);
  if (QFileInfo::exists(new_folder) || !QDir().rename(folder, new_folder)) {
    return {QString(), FolderExists(new_name)};
  }
  // Only the folder has moved so far: <p>/A is now <p>/B and still holds A.mela3, hence the old
  // name here.
  WorkRenameResult result = RenameFileIn(new_folder, old_name, new_name, extension);
  if (!result.ok()) QDir().rename(new_folder, folder);
  return result;
}

}  // namespace cantiva
