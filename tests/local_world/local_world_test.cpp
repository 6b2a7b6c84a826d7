#include "local_world.h"

#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSettings>
#include <QTemporaryDir>

namespace cantiva::local_world {
namespace {

QByteArray Read(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void Write(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
  file.write(bytes);
}

QString Md5(const QByteArray& bytes) {
  return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Md5).toHex());
}

class LocalWorldTest : public ::testing::Test {
 protected:
  LocalWorldPaths Ensure() {
    QString error;
    const std::optional<LocalWorldPaths> paths = EnsureLocalWorld(dir_.filePath("world"), &error);
    EXPECT_TRUE(paths) << error.toStdString();
    return paths.value_or(LocalWorldPaths{});
  }

  QTemporaryDir dir_;
};

TEST_F(LocalWorldTest, FirstCallMakesTheWorldWithAPrivateKeyOnlyItsOwnerReads) {
  const LocalWorldPaths paths = Ensure();
  EXPECT_TRUE(Read(paths.open_api_private_key).startsWith("-----BEGIN RSA PRIVATE KEY-----"));
  EXPECT_TRUE(Read(paths.open_api_public_key).startsWith("-----BEGIN PUBLIC KEY-----"));
  const QFileDevice::Permissions key = QFileInfo(paths.open_api_private_key).permissions();
  EXPECT_TRUE(key.testFlag(QFileDevice::ReadOwner));
  EXPECT_FALSE(key & (QFileDevice::ReadGroup | QFileDevice::ReadOther));
  EXPECT_FALSE(QFileInfo(paths.app_service_config).permissions() &
               (QFileDevice::ReadGroup | QFileDevice::ReadOther));
  const QJsonObject config = QJsonDocument::fromJson(Read(paths.app_service_config)).object();
  EXPECT_EQ(config.value("files_dir").toString(), "files");
  EXPECT_EQ(QDir(paths.dir).filePath("files"), paths.files_dir);
  EXPECT_EQ(config.value("open_api")["public_key_file"].toString(),
            QFileInfo(paths.open_api_public_key).fileName());
  // Every material names its file's digest, so the program keeps a downloaded copy.
  for (const QJsonValue& sound : config.value("sounds").toArray()) {
    const QString name = sound["url"].toString().section('/', -1);
    EXPECT_EQ(Md5(Read(QDir(paths.files_dir).filePath(name))), sound["metadata"]["md5"].toString())
        << name.toStdString();
  }
}

TEST_F(LocalWorldTest, LaterCallsKeepWhatIsThereAndRestoreWhatIsMissing) {
  const LocalWorldPaths first = Ensure();
  const QByteArray private_key = Read(first.open_api_private_key);
  const QByteArray edited_config =
      Read(first.app_service_config).replace("本地创作者", "改过的名字");
  Write(first.app_service_config, edited_config);
  const QString edited_audition = QDir(first.files_dir).filePath("audition_1.wav");
  Write(edited_audition, "mine");
  const QString removed = QDir(first.files_dir).filePath("material_3.mid");
  const QByteArray removed_bytes = Read(removed);
  ASSERT_FALSE(removed_bytes.isEmpty());
  ASSERT_TRUE(QFile::remove(removed));

  const LocalWorldPaths second = Ensure();
  EXPECT_EQ(second.app_service_config, first.app_service_config);
  EXPECT_EQ(Read(second.app_service_config), edited_config);
  EXPECT_EQ(Read(second.open_api_private_key), private_key);
  EXPECT_EQ(Read(edited_audition), "mine");
  EXPECT_EQ(Read(removed), removed_bytes);
}

TEST_F(LocalWorldTest, APublicKeyWithoutItsPrivateHalfIsAnErrorNotAReplacement) {
  QDir().mkpath(dir_.filePath("world"));
  Write(dir_.filePath("world/open_api_public.pem"), "the user's own key");
  QString error;
  EXPECT_FALSE(EnsureLocalWorld(dir_.filePath("world"), &error));
  EXPECT_TRUE(error.contains("exists without its private key")) << error.toStdString();
  EXPECT_EQ(Read(dir_.filePath("world/open_api_public.pem")), "the user's own key");
}

TEST_F(LocalWorldTest, TheDefaultFolderIsInTheUsersDataFolder) {
  const QByteArray before = qgetenv("XDG_DATA_HOME");
  qputenv("XDG_DATA_HOME", dir_.filePath("data").toUtf8());
  const QString dir = DefaultLocalWorldDir();
  qputenv("XDG_DATA_HOME", before);
  EXPECT_EQ(dir, dir_.filePath("data/Cantiva/local-world"));
}

struct SettingsCase {
  const char* name;
  QVariant key_file_before;  // invalid: not in the file
  QVariant client_id_before;
  bool key_file_kept;
  bool client_id_kept;
};

TEST_F(LocalWorldTest, SettingsAreWrittenOnlyWhereTheUserHasNotSetThem) {
  const LocalWorldPaths world = Ensure();
  const SettingsCase cases[] = {
      {"nothing set", {}, {}, false, false},
      {"both set", "/home/me/key.pem", "my-client", true, true},
      {"key file set", "/home/me/key.pem", {}, true, false},
      {"set but empty", "", "", false, false},
  };
  for (const SettingsCase& c : cases) {
    const QString path = dir_.filePath(QString("config/%1/setting.ini").arg(c.name));
    QDir().mkpath(QFileInfo(path).absolutePath());
    {
      QSettings before(path, QSettings::IniFormat);
      before.setValue("app_setting/app_setting_is_first_start", false);
      if (c.key_file_before.isValid()) {
        before.setValue("network/network_open_api_signing_key_file", c.key_file_before);
      }
      if (c.client_id_before.isValid()) {
        before.setValue("network/network_open_api_client_id", c.client_id_before);
      }
    }
    QString error;
    ASSERT_TRUE(WriteProgramSettings(path, world, &error)) << error.toStdString();
    const QSettings after(path, QSettings::IniFormat);
    EXPECT_EQ(after.value("network/network_open_api_signing_key_file").toString(),
              c.key_file_kept ? c.key_file_before.toString() : world.open_api_private_key)
        << c.name;
    EXPECT_EQ(after.value("network/network_open_api_client_id").toString(),
              c.client_id_kept ? c.client_id_before.toString() : QString(kOpenApiClientId))
        << c.name;
    EXPECT_FALSE(after.value("app_setting/app_setting_is_first_start").toBool()) << c.name;
  }
}

}  // namespace
}  // namespace cantiva::local_world
