/*
 * Maps a banner project's name to its paths and unpacks a downloaded archive there. The name check
 * comes first, then the checksum, then the unpacking, and a failure in either of the last two
 * deletes the archive.
 */
#include "view/home/banner_project.h"

#include <QFile>

#include "models/update/update_package.h"
#include "util/path_utils.h"

namespace cantiva::banner_project {

namespace {

constexpr char kArchiveSuffix[] = ".zip";
constexpr char kProjectSuffix[] = ".mela3";

}  // namespace

QString SafeName(const AppEventInfo& event) {
  const QString& name = event.getMelaName();
  return PathUtils::IsSafeFileName(name) ? name : QString();
}

QString ArchivePath(const QString& name) {
  if (!PathUtils::IsSafeFileName(name)) return {};
  return PathUtils::FileInFolder(PathUtils::GetBannerProjectPath(), name + kArchiveSuffix);
}

// The name is used twice, as the folder and as the file inside it; an empty folder path stops
// before the second join.
QString ProjectFile(const QString& name) {
  const QString folder = PathUtils::FileInFolder(PathUtils::GetBannerProjectPath(), name);
  if (folder.isEmpty()) return {};
  return PathUtils::FileInFolder(folder, name + kProjectSuffix);
}

QString AcceptDownloadedArchive(const QString& name, const QString& md5) {
  const QString archive = ArchivePath(name);
  if (archive.isEmpty()) return QStringLiteral("the project name is not a plain file name");
  if (!update_package::Matches(archive, md5, QString())) {
    QFile::remove(archive);
    return QStringLiteral("the archive's checksum does not match");
  }
  const update_package::Unpacked unpacked =
      update_package::Unpack(archive, PathUtils::GetBannerProjectPath());
  if (!unpacked.ok()) {
    // The archive must go even though its checksum matched: a matching file left on disk would
    // make the banner's next startDown treat it as already unpacked.
    QFile::remove(archive);
    return unpacked.error;
  }
  return {};
}

}  // namespace cantiva::banner_project
