/*
 * Builds the application's folder paths and creates folders as they are asked for. Named folders
 * go through NamedFolder, which joins the name to GetConfigurationLocation and passes the result
 * to MakeFolder; that location comes from ApplicationDir or DataLocation, the two helpers that
 * consult the test override. Nothing is cached, so each call looks again for the portable marker.
 * The temporary folder and the default save directory come straight from the platform and ignore
 * both the override and portable mode.
 */
#include "util/path_utils.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QUuid>

#include "util/path_root_override.h"

namespace cantiva {

namespace {

const char kPortableMarker[] = "portable";
const char kThumbnailsFolder[] = "Thumbnails";

QString ApplicationDir() {
  const auto roots = ScopedPathRootOverride::Active();
  if (roots && !roots->application_dir.isEmpty()) return roots->application_dir;
  return QCoreApplication::applicationDirPath();
}

// An installed override wins even when its data_location is empty; unlike ApplicationDir, this has
// no fallback to the platform in that case.
QString DataLocation() {
  const auto roots = ScopedPathRootOverride::Active();
  if (roots) return roots->data_location;
  return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
}

// |path|, created with its missing parents when nothing exists there yet.
QString MakeFolder(const QString& path) {
  PathUtils::CreatePath(path);
  return path;
}

// |name| below the configuration location, created on demand.
QString NamedFolder(const QString& name) {
  return MakeFolder(QDir(PathUtils::GetConfigurationLocation()).filePath(name));
}

// Gives the path without creating the folder itself, so that CleanThumbnails does not make it just
// before removing it.
QString ThumbnailsFolder() {
  return QDir(PathUtils::GetConfigurationLocation()).filePath(kThumbnailsFolder);
}

}  // namespace

bool PathUtils::IsPortable() {
  return QFileInfo::exists(QDir(ApplicationDir()).filePath(kPortableMarker));
}

QString PathUtils::GetConfigurationLocation() {
  // No MakeFolder here: finding the marker inside the folder already proves that it exists.
  if (IsPortable()) return ApplicationDir();
  return MakeFolder(DataLocation());
}

QString PathUtils::GetApplicationPath() { return ApplicationDir(); }

QString PathUtils::GetDefaultSaveDirectory() {
  return QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
}

// The path is the temp folder, then the organisation name, then the application name. A call made
// before those names are set on QCoreApplication can therefore yield another folder than a later
// one.
QString PathUtils::GetTempFilePath() {
  const QDir temp(QStandardPaths::writableLocation(QStandardPaths::TempLocation));
  const QDir organisation(temp.filePath(QCoreApplication::organizationName()));
  return MakeFolder(organisation.filePath(QCoreApplication::applicationName()));
}

QString PathUtils::GetHeadImgPath() { return NamedFolder("HeadImg"); }
QString PathUtils::GetLogPath() { return NamedFolder("log_file"); }
QString PathUtils::GetMaterialBgmPath() { return NamedFolder("material_bgm"); }
QString PathUtils::GetMaterialBeatPath() { return NamedFolder("material_beat"); }
QString PathUtils::GetBannerProjectPath() { return NamedFolder("banner_project"); }
QString PathUtils::GetMaterialAuditionPath() { return NamedFolder("material_audition"); }
QString PathUtils::GetTaskFilePath() { return NamedFolder("task_file"); }
QString PathUtils::GetVstFilePath() { return NamedFolder("vst_file"); }
QString PathUtils::GetWebCachePath() { return NamedFolder("web_cache"); }
QString PathUtils::GetWebCookiePath() { return NamedFolder("web_cookie"); }
QString PathUtils::GetAppUpdatePath() { return NamedFolder("app_update"); }
QString PathUtils::GetSensorsPath() { return NamedFolder("sensors"); }
QString PathUtils::GetDbPath() { return NamedFolder("db"); }
QString PathUtils::GetSentryDatabasePath() { return NamedFolder("sentry_data_base"); }
QString PathUtils::GetTemplateProjPath() { return NamedFolder("template_projects"); }
QString PathUtils::GetConfigFilePath() { return NamedFolder("Config"); }
QString PathUtils::GetAboutPath() { return NamedFolder("about"); }
QString PathUtils::GetAudioDir() { return NamedFolder("work_audio"); }
QString PathUtils::GetAutoBackupRoot() { return NamedFolder("auto_backup"); }
QString PathUtils::getMiniDumpPathByPlatform(const QString& name) { return NamedFolder(name); }

void PathUtils::CreatePath(const QString& path) {
  // A plain file at |path| also counts as existing, so a return from here does not prove that a
  // folder is there.
  if (!QFileInfo::exists(path)) QDir().mkpath(path);
}

// For "/songs/Demo" the result is "/songs/Demo/Demo.mela3" and "/songs/Demo/audio"; the project
// file itself is not created.
std::pair<QString, QString> PathUtils::GetSaveFilePathAndAudioDir(const QString& dir) {
  CreatePath(dir);
  const QDir folder(dir);
  const QString audio_dir = MakeFolder(folder.filePath("audio"));
  return {folder.filePath(EnsureFilenameExtension(folder.dirName(), "mela3")), audio_dir};
}

QString PathUtils::ThumbnailPathOfProject(const QString& project_path, const QString& extension) {
  const QString folder = MakeFolder(ThumbnailsFolder());
  const QString unique = QUuid::createUuid().toString().remove('{').remove('}');
  // "/p/song.v2.mela3" with "png" gives "song.v2-", the UUID without its braces, then ".png".
  const QString name = EnsureFilenameExtension(GetBaseName(project_path) + "-" + unique, extension);
  return QDir(folder).filePath(name);
}

// A folder that is already gone counts as success, and ThumbnailPathOfProject makes it again when
// next called.
bool PathUtils::CleanThumbnails() { return QDir(ThumbnailsFolder()).removeRecursively(); }

}  // namespace cantiva
