/*
 * Checks where PathUtils places its folders and that asking for one creates it. The fixture
 * redirects the data and application roots into a temporary folder; by default everything lies
 * under the data root, and an entry named "portable" in the application folder moves it all there.
 * A table runs the named getters through one shared test, and a test without the fixture checks
 * the real roots.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>

#include "util/path_root_override.h"
#include "util/path_utils.h"

namespace cantiva {
namespace {

class PathLocationsTest : public ::testing::Test {
 protected:
  // These two only build paths; neither folder exists until a test or a getter makes it. roots_
  // calls both while the fixture is being built, so temp_ has to be declared before it.
  QString data() const { return temp_.filePath("data"); }
  QString app() const { return temp_.filePath("app"); }

  // The application folder must exist before the marker can be created in it. An empty file is
  // enough, since its content is never written. A failed ASSERT here leaves only this helper, not
  // the calling test.
  void MarkPortable() {
    QDir().mkpath(app());
    QFile marker(QDir(app()).filePath("portable"));
    ASSERT_TRUE(marker.open(QIODevice::WriteOnly));
  }

  QTemporaryDir temp_;
  ScopedPathRootOverride roots_{PathRoots{data(), app()}};
};

TEST_F(PathLocationsTest, FoldersLieInTheDataLocationByDefault) {
  EXPECT_FALSE(PathUtils::IsPortable());
  EXPECT_EQ(PathUtils::GetConfigurationLocation(), data());
  EXPECT_EQ(PathUtils::GetDbPath(), QDir(data()).filePath("db"));
  // The folder was not there before, so the getter itself must have made it.
  EXPECT_TRUE(QFileInfo(PathUtils::GetDbPath()).isDir());
}

TEST_F(PathLocationsTest, PortableMarkerRelocatesEveryFolder) {
  MarkPortable();
  // The marker was placed after the override was set up, so the answer has to come from the disk
  // at the time of the call. A value remembered from an earlier test would be wrong.
  EXPECT_TRUE(PathUtils::IsPortable());
  EXPECT_EQ(PathUtils::GetConfigurationLocation(), app());
  EXPECT_EQ(PathUtils::GetConfigFilePath(), QDir(app()).filePath("Config"));
  EXPECT_TRUE(QFileInfo(PathUtils::GetConfigFilePath()).isDir());
  // In portable mode the getter must not leave a second folder behind in the data location.
  EXPECT_FALSE(QFileInfo::exists(QDir(data()).filePath("Config")));
}

TEST_F(PathLocationsTest, PortableFolderCountsAsMarker) {
  // Makes the application folder and the "portable" folder in one step; the kind of entry does not
  // matter, only its name.
  QDir().mkpath(QDir(app()).filePath("portable"));
  EXPECT_TRUE(PathUtils::IsPortable());
}

// Uses plain TEST so that no override is active. GoogleTest does not allow TEST and TEST_F in one
// suite, hence the separate suite name.
TEST(PathRootsTest, RealRootsAreTheApplicationDataLocationAndExecutableFolder) {
  EXPECT_EQ(PathUtils::GetConfigurationLocation(),
            QStandardPaths::writableLocation(QStandardPaths::AppDataLocation));
  EXPECT_EQ(PathUtils::GetApplicationPath(), QCoreApplication::applicationDirPath());
}

TEST_F(PathLocationsTest, OverridesNestAndRestore) {
  {
    // Gives an empty application root: that root then falls back to the real executable folder,
    // not to the outer override's app folder, while the data root is replaced.
    ScopedPathRootOverride inner(PathRoots{temp_.filePath("inner"), QString()});
    EXPECT_EQ(PathUtils::GetConfigurationLocation(), temp_.filePath("inner"));
    EXPECT_EQ(PathUtils::GetApplicationPath(), QCoreApplication::applicationDirPath());
  }
  // Leaving the block must bring back the outer override, not the real location.
  EXPECT_EQ(PathUtils::GetConfigurationLocation(), data());
}

using FolderGetter = QString (*)();

// Pairs a getter with the folder name it must use; the name also labels the case in the test
// output.
struct FolderCase {
  FolderGetter getter;
  const char* name;
};

void PrintTo(const FolderCase& c, std::ostream* os) { *os << c.name; }

// The base fixture already derives from Test, so only the parameter interface is added. Each case
// gets a new temporary folder, so a folder found there cannot come from another case.
class NamedFolderTest : public PathLocationsTest,
                        public ::testing::WithParamInterface<FolderCase> {};

TEST_P(NamedFolderTest, FolderHasItsNameAndIsCreated) {
  const QString path = GetParam().getter();
  EXPECT_EQ(path, QDir(data()).filePath(GetParam().name));
  EXPECT_TRUE(QFileInfo(path).isDir());
}

// Names are compared with their case, which counts on case-sensitive file systems: HeadImg and
// Config have capitals, the other names have none.
INSTANTIATE_TEST_SUITE_P(
    Table, NamedFolderTest,
    ::testing::Values(FolderCase{&PathUtils::GetHeadImgPath, "HeadImg"},
                      FolderCase{&PathUtils::GetLogPath, "log_file"},
                      FolderCase{&PathUtils::GetMaterialBgmPath, "material_bgm"},
                      FolderCase{&PathUtils::GetMaterialBeatPath, "material_beat"},
                      FolderCase{&PathUtils::GetBannerProjectPath, "banner_project"},
                      FolderCase{&PathUtils::GetMaterialAuditionPath, "material_audition"},
                      FolderCase{&PathUtils::GetTaskFilePath, "task_file"},
                      FolderCase{&PathUtils::GetVstFilePath, "vst_file"},
                      FolderCase{&PathUtils::GetWebCachePath, "web_cache"},
                      FolderCase{&PathUtils::GetWebCookiePath, "web_cookie"},
                      FolderCase{&PathUtils::GetAppUpdatePath, "app_update"},
                      FolderCase{&PathUtils::GetSensorsPath, "sensors"},
                      FolderCase{&PathUtils::GetDbPath, "db"},
                      FolderCase{&PathUtils::GetSentryDatabasePath, "sentry_data_base"},
                      FolderCase{&PathUtils::GetTemplateProjPath, "template_projects"},
                      FolderCase{&PathUtils::GetConfigFilePath, "Config"},
                      FolderCase{&PathUtils::GetAboutPath, "about"},
                      FolderCase{&PathUtils::GetAudioDir, "work_audio"},
                      FolderCase{&PathUtils::GetAutoBackupRoot, "auto_backup"}));

TEST_F(PathLocationsTest, MiniDumpFolderIsNamedByCaller) {
  EXPECT_EQ(PathUtils::getMiniDumpPathByPlatform("dump"), QDir(data()).filePath("dump"));
  EXPECT_TRUE(QFileInfo(QDir(data()).filePath("dump")).isDir());
}

TEST_F(PathLocationsTest, SaveFilePathAndAudioDirAreMadeInsideTheFolder) {
  const QString dir = temp_.filePath("projects/My Song");
  // The last folder name becomes the project name, space included: "projects/My Song" gives "My
  // Song.mela3". Neither folder exists yet, so making "audio" must make its parents as well.
  const auto [project, audio] = PathUtils::GetSaveFilePathAndAudioDir(dir);
  EXPECT_EQ(project, QDir(dir).filePath("My Song.mela3"));
  EXPECT_EQ(audio, QDir(dir).filePath("audio"));
  EXPECT_TRUE(QFileInfo(audio).isDir());
}

TEST_F(PathLocationsTest, ThumbnailsAreUniqueAndCleanedTogether) {
  // The project need not exist, as only its base name is used. Two calls with the same input must
  // differ, or one thumbnail would overwrite another.
  const QString first = PathUtils::ThumbnailPathOfProject("/songs/demo.mela3", "png");
  const QString second = PathUtils::ThumbnailPathOfProject("/songs/demo.mela3", "png");
  EXPECT_NE(first, second);
  const QFileInfo info(first);
  EXPECT_EQ(info.absolutePath(), QDir(data()).filePath("Thumbnails"));
  EXPECT_TRUE(info.fileName().startsWith("demo-"));
  EXPECT_TRUE(info.fileName().endsWith(".png"));
  // QUuid writes its text in braces by default; the unique part of the name must come without
  // them.
  EXPECT_FALSE(info.fileName().contains('{'));
  // Removes the Thumbnails folder itself, not just its content, so thumbnail paths handed out
  // earlier no longer have a folder.
  EXPECT_TRUE(PathUtils::CleanThumbnails());
  EXPECT_FALSE(QFileInfo::exists(info.absolutePath()));
}

TEST_F(PathLocationsTest, CreatePathMakesMissingParents) {
  const QString nested = temp_.filePath("x/y/z");
  PathUtils::CreatePath(nested);
  EXPECT_TRUE(QFileInfo(nested).isDir());
}

}  // namespace
}  // namespace cantiva
