#pragma once

#include <QFile>
#include <QString>
#include <utility>

namespace cantiva {

// Where the application keeps its own files, the rules that turn download addresses and
// paths into file names, and a few file operations. Stateless; every function may be
// called from any thread and never throws.
//
// All folders lie below one configuration location: the folder of the executable when a
// file or folder named "portable" exists there, else the platform's application data
// location. Tests move both with ScopedPathRootOverride (util/path_root_override.h).
class PathUtils {
 public:
  PathUtils() = delete;

  // Locations. Every folder getter creates its folder, with missing parents, on demand;
  // a failed creation is ignored and the path returned anyway.
  static QString GetConfigurationLocation();
  static bool IsPortable();
  static QString GetApplicationPath();
  static QString GetDefaultSaveDirectory();
  static QString GetTempFilePath();

  static QString GetHeadImgPath();
  static QString GetLogPath();
  static QString GetMaterialBgmPath();
  static QString GetMaterialBeatPath();
  static QString GetBannerProjectPath();
  static QString GetMaterialAuditionPath();
  static QString GetTaskFilePath();
  static QString GetVstFilePath();
  static QString GetWebCachePath();
  static QString GetWebCookiePath();
  static QString GetAppUpdatePath();
  static QString GetSensorsPath();
  static QString GetDbPath();
  static QString GetSentryDatabasePath();
  static QString GetTemplateProjPath();
  static QString GetConfigFilePath();
  static QString GetAboutPath();
  static QString GetAudioDir();
  static QString GetAutoBackupRoot();
  static QString getMiniDumpPathByPlatform(const QString& name);

  // Creates the folder and its missing parents when nothing exists at |path| yet.
  static void CreatePath(const QString& path);
  // Creates |dir| and its "audio" folder; returns the project file named after |dir|
  // (extension "mela3") inside it, and that "audio" folder.
  static std::pair<QString, QString> GetSaveFilePathAndAudioDir(const QString& dir);
  // A fresh, unique file name for a project's thumbnail in the "Thumbnails" folder.
  static QString ThumbnailPathOfProject(const QString& project_path, const QString& extension);
  // Removes the "Thumbnails" folder with its content; the result of the removal.
  static bool CleanThumbnails();

  // Names from download addresses. A name that came from a server becomes a file name in
  // one of our folders, so each of these returns an empty text instead of a name that
  // IsSafeFileName() refuses; callers test for isEmpty().
  //
  // After the last "/"; the whole text when there is none.
  static QString GetFileNameWithTypeByUrl(const QString& url);
  // After the last "/", cut to as many characters as the index of the last "." of the
  // whole text; the text itself when it has no "/" or ends with "/".
  static QString GetFileNameByUrl(const QString& url);
  // Between the last "/" and the last "." (to the end when that dot comes before the
  // slash or there is none); the text itself when it has no "/" or ends with "/".
  static QString GetFileNameByUrl2(const QString& url);
  // After the last "/", up to the first occurrence of the first matching image ending.
  static QString GetImgNameWithTypeByUrl(const QString& url);
  // True for a plain file name: not empty, no "/" or "\", no "..", not ".".
  static bool IsSafeFileName(const QString& name);
  // |folder| + "/" + |name| when |name| is a plain file name, else empty. Every path made
  // from a name that came from outside (a server, a file, a typed name) is built here.
  static QString FileInFolder(const QString& folder, const QString& name);
  // True when no step of |path| is "..", so it stays inside the folders it names.
  static bool HasNoParentStep(const QString& path);

  // Path and name rules.
  static QString GetUrlSuffix(const QString& url);
  // Appends "." + |extension| unless |name| already ends with it (ignoring case) or either
  // text is empty.
  static QString EnsureFilenameExtension(const QString& name, const QString& extension);
  static QString GetBaseName(const QString& path);
  static QString GetExtension(const QString& path);
  static QString GetAbsolutePath(const QString& path);
  static QString GetUpAbsolutePath(const QString& path);
  // The name of the folder that holds |path|, not the file's own name.
  static QString GetFileNameByAbsPath(const QString& path);
  static QString ToNativeFilePath(const QString& path);

  // Digests: 32 lower-case hexadecimal digits; a null text when the file cannot be opened.
  static QString GetFileMd5(QFile& file);
  static QString GetFileMd5(const QString& path);
  // False when no file exists at |path| or it cannot be read; else whether its digest
  // equals |md5| exactly.
  static bool CompareFileMD5(const QString& path, const QString& md5);
  // The empty text for empty input, else the digest of the UTF-8 bytes.
  static QString GetStrMD5(const QString& text);

  // Files.
  //
  // Copies an imported audio file into GetAudioDir() under its digest and suffix and
  // returns the copy's path; an existing copy is reused. Returns |path| unchanged when it
  // is no file, or when the copy cannot be made, so the caller keeps a usable path.
  static QString SaveAudioFile(const QString& path);
  static bool RenameFile(const QString& from, const QString& to, bool overwrite);
  // Copies the folder's content recursively. With |overwrite|, an existing target file is
  // made writable for its owner only and removed before the copy.
  static void CopyDirectory(const QString& from, const QString& to, bool overwrite);
  static QString ReadFileAsString(const QString& path);
  static bool MoveProjectToTrash(const QString& path);
};

}  // namespace cantiva
