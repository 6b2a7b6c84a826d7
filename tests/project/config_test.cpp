/*
 * Checks what Config::Load makes of the settings file, with the path root moved to a temporary
 * folder. A missing, damaged or unreadable file gives null, while a readable one gives the list of
 * recent projects, which may be empty. Tests put the file in place first, as raw bytes or as a
 * serialized AppConfig, and then load it with a new Config.
 */
#include "works/config/config.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "log_capture.h"
#include "song_fixture.h"
#include "util/path_root_override.h"
#include "without_permission_override.h"

namespace cantiva {
namespace {

class ConfigTest : public ::testing::Test {
 protected:
  bool WriteConfig(const proto::AppConfig& config) {
    const std::string bytes = config.SerializeAsString();
    // The size is passed along because serialized messages may contain zero bytes.
    return test::WriteBytes(Config::GetConfigFilePath(),
                            QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size())));
  }

  QTemporaryDir dir_;
  // Must follow dir_, whose path it takes while being built.
  ScopedPathRootOverride roots_{PathRoots{dir_.path(), QString()}};
};

TEST_F(ConfigTest, FileLivesInTheSettingsFolder) {
  EXPECT_TRUE(Config::GetConfigFilePath().startsWith(dir_.path()));
  EXPECT_TRUE(Config::GetConfigFilePath().endsWith("/Config/orvane_cantiva3.config"));
}

TEST_F(ConfigTest, MissingOrDamagedFileGivesNoList) {
  Config missing;
  EXPECT_EQ(missing.Load(), nullptr);
  EXPECT_EQ(missing.file_path(), Config::GetConfigFilePath());
  // Each 0xff byte says that another byte of the number follows, so the first field tag never ends
  // and parsing fails.
  ASSERT_TRUE(test::WriteBytes(Config::GetConfigFilePath(), QByteArray("\xff\xff\xff", 3)));
  Config damaged;
  EXPECT_EQ(damaged.Load(), nullptr);
}

TEST_F(ConfigTest, UnreadableFileGivesNoListAndAnErrorLine) {
  ASSERT_TRUE(WriteConfig(proto::AppConfig()));
  ASSERT_TRUE(QFile::setPermissions(Config::GetConfigFilePath(), QFile::WriteOwner));
  const test::LogCapture log;
  Config::RecentProjects not_loaded;
  // Starts out non-null, so the null checked below can only come from Load.
  const Config::RecentProjects* projects = &not_loaded;
  Config config;
  // An account that overrides file permissions could read the file anyway, hence the wrapper.
  ASSERT_TRUE(test::RunWithoutPermissionOverride([&] { projects = config.Load(); }));
  EXPECT_EQ(projects, nullptr);
  EXPECT_TRUE(log.Contains(google::GLOG_ERROR, "Fild open failed"));
}

TEST_F(ConfigTest, EmptyFileAndSettingsOnlyGiveAnEmptyList) {
  // Zero bytes are a valid protobuf message with no field set, so this is an empty list and not a
  // damaged file.
  ASSERT_TRUE(test::WriteBytes(Config::GetConfigFilePath(), QByteArray()));
  Config empty;
  ASSERT_NE(empty.Load(), nullptr);
  EXPECT_EQ(empty.Load()->size(), 0);
  proto::AppConfig settings;
  settings.set_default_tempo_value(120.0f);
  ASSERT_TRUE(WriteConfig(settings));
  Config tempo_only;
  ASSERT_NE(tempo_only.Load(), nullptr);
  EXPECT_EQ(tempo_only.Load()->size(), 0);
}

TEST_F(ConfigTest, RecentProjectsComeInStoredOrder) {
  proto::AppConfig stored;
  // "b" is stored before "a", so a loader that sorted by path would be caught.
  for (const char* path : {"/songs/b.mela3", "/songs/a.mela3"}) {
    proto::RecentProject* project = stored.add_recent_project_list();
    project->set_file_path(path);
    project->set_duration("1920");
    project->set_last_modify_time("2024-05-01 10:00:00");
  }
  ASSERT_TRUE(WriteConfig(stored));
  Config config;
  const Config::RecentProjects* projects = config.Load();
  ASSERT_NE(projects, nullptr);
  ASSERT_EQ(projects->size(), 2);
  EXPECT_EQ(projects->Get(0).file_path(), "/songs/b.mela3");
  EXPECT_EQ(projects->Get(1).file_path(), "/songs/a.mela3");
  EXPECT_EQ(projects->Get(1).duration(), "1920");
}

}  // namespace
}  // namespace cantiva
