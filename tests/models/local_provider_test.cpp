/*
 * Checks the local store, which keeps general settings and project settings in two separate ini
 * files. Values are addressed by a group and a key, and the getters hand back the caller's default
 * when nothing is stored. Each test gets a new temporary directory, so both files start out
 * absent.
 */
#include "models/local/local_provider.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <thread>

namespace cantiva::test {
namespace {

class LocalProviderTest : public ::testing::Test {
 protected:
  QString settings_path() const { return dir_.filePath("setting.ini"); }
  QString project_path() const { return dir_.filePath("project_setting.ini"); }

  // Must stay above store_, whose initializer takes its paths from this directory. Members are
  // destroyed in reverse order, so the store also goes before its directory is removed.
  QTemporaryDir dir_;
  LocalProvider store_{settings_path(), project_path()};
};

TEST_F(LocalProviderTest, FreshFileGivesTheCallersDefaults) {
  EXPECT_TRUE(store_.GetQStrListData("singer", "singer_collect").isEmpty());
  EXPECT_EQ(store_.GetIntData("app_version", "app_version_ignore_version_code", -1), -1);
  EXPECT_EQ(store_.GetByteData("preferences", "preferences_geometry_1_2_1_4", "empty"),
            QByteArray("empty"));
  EXPECT_DOUBLE_EQ(store_.GetDoubleData("preferences", "preferences_bpm", 120.0), 120.0);
  EXPECT_TRUE(store_.GetBoolData("app_setting", "app_setting_is_first_start", true));
  // Reading defaults must not create the file; only a write may.
  EXPECT_FALSE(QFile::exists(settings_path()));
}

TEST_F(LocalProviderTest, ListRoundTripsInOrder) {
  store_.PutData("singer", "singer_collect", QStringList{"b", "a"});
  EXPECT_EQ(store_.GetQStrListData("singer", "singer_collect"), QStringList({"b", "a"}));
}

TEST_F(LocalProviderTest, PutDataIsOnDiskWhenItReturns) {
  store_.PutData("crash_with_log", "cl_latest_crash_work_id", 42);
  QSettings on_disk(settings_path(), QSettings::IniFormat);
  // QSettings joins group and key with a slash, so a plain reader finds the value under that path.
  EXPECT_EQ(on_disk.value("crash_with_log/cl_latest_crash_work_id").toInt(), 42);
}

// Keys with a rule read as their default instead (setting_rules_test.cpp).
TEST_F(LocalProviderTest, UnruledValueThatDoesNotConvertReadsAsConversionNotDefault) {
  store_.PutData("preferences", "unruled_count", "four");
  // The key exists, so the default 4 does not apply, and text that is no number converts to 0.
  EXPECT_EQ(store_.GetIntData("preferences", "unruled_count", 4), 0);
}

TEST_F(LocalProviderTest, CollectAndUnCollectSinger) {
  EXPECT_EQ(store_.CollectSinger("s1"), QStringList({"s1"}));
  EXPECT_EQ(store_.CollectSinger("s1"), QStringList({"s1"}));
  // PutData keeps the duplicate as given. Removing s2 takes out only its first entry, so s2, s1,
  // s2 becomes s1, s2.
  store_.PutData("singer", "singer_collect", QStringList{"s2", "s1", "s2"});
  store_.UnCollectSinger("s2");
  EXPECT_EQ(store_.GetQStrListData("singer", "singer_collect"), QStringList({"s1", "s2"}));
}

TEST_F(LocalProviderTest, TwoThreadsWritingDifferentGroupsBothLand) {
  constexpr int kWrites = 200;
  auto writer = [&](const char* group) {
    // Both threads use the same key, so only the group keeps their values apart. A write that lost
    // its group would land at the top level, which the last check looks for.
    for (int i = 0; i < kWrites; ++i) store_.PutData(group, "value", i);
  };
  std::thread first(writer, "preferences");
  std::thread second(writer, "app_setting");
  first.join();
  second.join();
  QSettings on_disk(settings_path(), QSettings::IniFormat);
  // Each thread writes 0 to 199 in order, so 199 must be what remains in its group.
  EXPECT_EQ(on_disk.value("preferences/value").toInt(), kWrites - 1);
  EXPECT_EQ(on_disk.value("app_setting/value").toInt(), kWrites - 1);
  EXPECT_FALSE(on_disk.contains("value"));
}

TEST_F(LocalProviderTest, ProjectSettingsReadWithoutConversionAndRemoveGroup) {
  EXPECT_EQ(store_.GetProjData("g", "proj_setting_singer_list", QString()), QVariant(QString()));
  store_.PutProjData("g", "proj_setting_singer_list", QStringList{"a", "b"});
  EXPECT_EQ(store_.GetProjData("g", "proj_setting_singer_list", QString()).toStringList(),
            QStringList({"a", "b"}));
  store_.RemoveProjData("g");
  // Once the group is gone the key counts as absent, and the default comes back.
  EXPECT_EQ(store_.GetProjData("g", "proj_setting_singer_list", "none"), QVariant("none"));
}

}  // namespace
}  // namespace cantiva::test
