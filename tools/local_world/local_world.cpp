/*
 * Builds a folder with a key pair, served files and a service configuration, and points the
 * program's settings at the result. EnsureLocalWorld runs in a fixed order: folders, keys,
 * catalogue files, then the configuration. Each step skips what already exists, so a failed run
 * can be repeated and carries on from there. WriteProgramSettings needs the paths that
 * EnsureLocalWorld returns. Failures travel back through the error text and a false or empty
 * result.
 */
#include "local_world.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QProcess>
#include <QRandomGenerator>
#include <QSaveFile>
#include <QSettings>
#include <QStandardPaths>
#include <array>

#include "world_catalogue.h"

namespace cantiva::local_world {

namespace {

constexpr char kConfigName[] = "app_service.json";
constexpr char kPrivateKeyName[] = "open_api_private.pem";
constexpr char kPublicKeyName[] = "open_api_public.pem";
constexpr char kFilesDirName[] = "files";
constexpr int kOpensslTimeoutMs = 60000;
constexpr size_t kTokenWords = 4;
constexpr char kSettingsGroup[] = "network";
constexpr char kSigningKeyFileKey[] = "network_open_api_signing_key_file";
constexpr char kClientIdKey[] = "network_open_api_client_id";
constexpr QFileDevice::Permissions kOwnerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;

// Draws from the system's random source. Each 32-bit word is padded to eight hex digits, so 0x1f
// becomes "0000001f" and four words always give 32 characters.
QString RandomToken() {
  std::array<quint32, kTokenWords> words{};
  QRandomGenerator::system()->fillRange(words.data(), words.size());
  QString token;
  for (const quint32 word : words) token += QString("%1").arg(word, 8, 16, QLatin1Char('0'));
  return token;
}

// Writes |bytes| to |path| whole or not at all, readable by the owner alone when |secret|.
bool WriteWhole(const QString& path, const QByteArray& bytes, bool secret, QString* error) {
  // QSaveFile writes to a temporary file and replaces the target only on commit, so a failure
  // before that leaves an existing file untouched. Permissions are narrowed before the first byte
  // is written, so a secret is not exposed in between.
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly) || (secret && !file.setPermissions(kOwnerOnly)) ||
      file.write(bytes) != bytes.size() || !file.commit()) {
    *error = "cannot write " + path + ": " + file.errorString();
    return false;
  }
  return true;
}

bool RunOpenssl(const QStringList& arguments, QString* error) {
  QProcess openssl;
  // Merging the channels puts what openssl writes to standard error into the message built from
  // readAll() below.
  openssl.setProcessChannelMode(QProcess::MergedChannels);
  openssl.start("openssl", arguments);
  // A program that cannot be started is reported apart from one that ran and failed, since only
  // the latter has output to show.
  if (!openssl.waitForStarted(kOpensslTimeoutMs)) {
    *error = "cannot run openssl: " + openssl.errorString();
    return false;
  }
  openssl.waitForFinished(kOpensslTimeoutMs);
  if (openssl.exitStatus() != QProcess::NormalExit || openssl.exitCode() != 0) {
    *error =
        "openssl " + arguments.first() + " failed: " + QString::fromLocal8Bit(openssl.readAll());
    return false;
  }
  return true;
}

// Makes the key pair where it is missing. The private key is made under a temporary name and
// renamed, so a run cut short never leaves half a key; a public key without its private half
// is left alone, as a pair cannot be made for it.
bool EnsureKeyPair(const LocalWorldPaths& paths, QString* error) {
  if (!QFileInfo::exists(paths.open_api_private_key)) {
    if (QFileInfo::exists(paths.open_api_public_key)) {
      *error = paths.open_api_public_key +
               " exists without its private key; delete it to make a new key pair";
      return false;
    }
    const QString partial = paths.open_api_private_key + ".partial";
    // Clears what an interrupted run left, so the placeholder below starts as a new file.
    QFile::remove(partial);
    QFile placeholder(partial);
    // The file is created empty with owner-only access before openssl writes the key into it, so
    // the key does not depend on the process's default permissions.
    if (!placeholder.open(QIODevice::WriteOnly) || !placeholder.setPermissions(kOwnerOnly)) {
      *error = "cannot write " + partial + ": " + placeholder.errorString();
      return false;
    }
    placeholder.close();
    if (!RunOpenssl({"genrsa", "-traditional", "-out", partial, "2048"}, error)) {
      QFile::remove(partial);
      return false;
    }
    // QFile::rename refuses to overwrite, so a private key that has appeared in the meantime is
    // kept and this call fails.
    if (!QFile::rename(partial, paths.open_api_private_key)) {
      *error = "cannot write " + paths.open_api_private_key;
      return false;
    }
  }
  // Also reached when only the public half is missing; it is then derived again from the existing
  // private key, and the pair still matches.
  if (QFileInfo::exists(paths.open_api_public_key)) return true;
  return RunOpenssl(
      {"rsa", "-in", paths.open_api_private_key, "-pubout", "-out", paths.open_api_public_key},
      error);
}

}  // namespace

QString DefaultLocalWorldDir() {
  return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
         "/Cantiva/local-world";
}

std::optional<LocalWorldPaths> EnsureLocalWorld(const QString& dir, QString* error) {
  // Made absolute so that the returned paths, one of which ends up in the program's settings, hold
  // from any working directory.
  const QDir root(QDir(dir).absolutePath());
  LocalWorldPaths paths{root.path(), root.filePath(kConfigName), root.filePath(kPrivateKeyName),
                        root.filePath(kPublicKeyName), root.filePath(kFilesDirName)};
  if (!QDir().mkpath(paths.files_dir)) {
    *error = "cannot create " + paths.files_dir;
    return std::nullopt;
  }
  if (!EnsureKeyPair(paths, error)) return std::nullopt;
  // New tokens are drawn on every call, but an existing configuration is not rewritten, so its
  // accounts keep the tokens they had.
  const AccountTokens tokens{RandomToken(), RandomToken(), RandomToken(), RandomToken(),
                             RandomToken()};
  // The key and folder go in as bare names, not full paths; the service resolves relative paths
  // against the configuration file's folder.
  const WorldCatalogue catalogue = BuildCatalogue(tokens, kPublicKeyName, kFilesDirName);
  const QDir files(paths.files_dir);
  // Existence is checked file by file, so a single deleted file is restored while edited ones stay
  // as they are.
  for (const WorldFile& file : catalogue.files) {
    const QString path = files.filePath(file.name);
    if (!QFileInfo::exists(path) && !WriteWhole(path, file.bytes, false, error)) {
      return std::nullopt;
    }
  }
  // The configuration holds the account's tokens.
  if (!QFileInfo::exists(paths.app_service_config) &&
      !WriteWhole(paths.app_service_config, QJsonDocument(catalogue.config).toJson(), true,
                  error)) {
    return std::nullopt;
  }
  return paths;
}

bool WriteProgramSettings(const QString& settings_path, const LocalWorldPaths& world,
                          QString* error) {
  const QFileInfo info(settings_path);
  // The settings file may lie in a folder that does not exist yet, so its parents are made first.
  if (!QDir().mkpath(info.absolutePath())) {
    *error = "cannot create " + info.absolutePath();
    return false;
  }
  QSettings settings(settings_path, QSettings::IniFormat);
  settings.beginGroup(kSettingsGroup);
  // An empty value counts as unset and is filled in; any other text is kept. Keys are looked up
  // inside the group opened above, so this must run before endGroup().
  const auto set_where_unset = [&settings](const char* key, const QString& value) {
    if (settings.value(key).toString().isEmpty()) settings.setValue(key, value);
  };
  set_where_unset(kSigningKeyFileKey, world.open_api_private_key);
  set_where_unset(kClientIdKey, kOpenApiClientId);
  settings.endGroup();
  // Forces the write now; without it status() could not report a file that cannot be written.
  settings.sync();
  if (settings.status() != QSettings::NoError) {
    *error = "cannot write " + settings_path;
    return false;
  }
  return true;
}

}  // namespace cantiva::local_world
