/*
 * Reads a sample of the stored settings through LocalProvider in two passes driven by one table.
 * The first pass opens a settings file that does not exist yet, so each read has to give the
 * default. The second opens a file that QSettings filled under literal key strings, so each read
 * has to find the stored value. Each row therefore ties a literal key to the constants its reader
 * uses, and changing either one alone fails the test. The file must be written after the first
 * provider is gone and before the second is created.
 */
#include "models/local/setting_keys.h"

#include <gtest/gtest.h>

#include <QSettings>
#include <QTemporaryDir>
#include <functional>

#include "models/local/local_provider.h"

namespace cantiva::test {
namespace {

// A sample of the catalogue: each key read with its catalogue default, the default that
// earlier versions used, and the key as it stands in the files they wrote.
struct CatalogueEntry {
  // Spelled out instead of joined from the constants in setting_keys.h: a changed constant then
  // reads a missing entry and gets the default, which the second pass reports.
  const char* stored_key;  // "group/key" as in setting.ini
  std::function<QVariant(LocalProvider&)> read;
  QVariant expected_default;
  // Must differ from expected_default, or a read that missed the key would still pass. It must
  // also be a value the setting's rule allows, because a refused value reads as the default: a bpm
  // of 96.5 lies within 30 to 400.
  QVariant stored_value;
};

const CatalogueEntry kSample[] = {
    {"account/account_refresh_token_expire_date",
     [](LocalProvider& s) {
       return s.GetQStrData(settings::kGroupAccount, settings::kAccountRefreshTokenExpireDate,
                            settings::kAccountRefreshTokenExpireDateDefault);
     },
     QString(), QString("2025-01-17 11:59:55")},
    {"app_setting/app_setting_is_first_start",
     [](LocalProvider& s) {
       return s.GetBoolData(settings::kGroupAppSetting, settings::kAppSettingIsFirstStart,
                            settings::kAppSettingIsFirstStartDefault);
     },
     true, false},
    {"app_setting/beginner_guide_is_show_3",
     [](LocalProvider& s) {
       // The stored key ends in "_3", which the constant's name does not show. Dropping the suffix
       // would lose the state already saved in users' files.
       return s.GetBoolData(settings::kGroupAppSetting, settings::kBeginnerGuideIsShow,
                            settings::kGuideIsShowDefault);
     },
     false, true},
    {"app_version/app_version_ignore_version_code",
     [](LocalProvider& s) {
       return s.GetIntData(settings::kGroupAppVersion, settings::kAppVersionIgnoreVersionCode,
                           settings::kAppVersionIgnoreVersionCodeDefault);
     },
     -1, 1203},
    {"crash_with_log/cl_need_sensor_flush",
     [](LocalProvider& s) {
       return s.GetBoolData(settings::kGroupCrashWithLog, settings::kNeedSensorFlush,
                            settings::kNeedSensorFlushDefault);
     },
     true, false},
    {"crash_with_log/cl_latest_crash_work_id",
     [](LocalProvider& s) {
       return s.GetIntData(settings::kGroupCrashWithLog, settings::kLatestCrashWorkId,
                           settings::kLatestCrashWorkIdDefault);
     },
     0, 17},
    {"preferences/preferences_bpm",
     [](LocalProvider& s) {
       return s.GetDoubleData(settings::kGroupPreferences, settings::kPreferencesBpm,
                              settings::kPreferencesBpmDefault);
     },
     120.0, 96.5},
    {"preferences/preferences_tone",
     [](LocalProvider& s) {
       return s.GetQStrData(settings::kGroupPreferences, settings::kPreferencesTone,
                            settings::kPreferencesToneDefault);
     },
     QString("-"), QString("C大调")},
    {"preferences/preferences_export_audio_fmt",
     [](LocalProvider& s) {
       return s.GetQStrData(settings::kGroupPreferences, settings::kPreferencesExportAudioFmt,
                            settings::kPreferencesExportAudioFmtDefault);
     },
     QString("WAV"), QString("MP3")},
    {"preferences/preferences peak limiter",
     [](LocalProvider& s) {
       // This key holds spaces where its neighbours have underscores. The spaces are part of the
       // stored name and have to stay.
       return s.GetBoolData(settings::kGroupPreferences, settings::kPreferencesPeakLimiter,
                            settings::kPreferencesPeakLimiterDefault);
     },
     false, true},
    {"preferences/preferences_roll_type",
     [](LocalProvider& s) {
       return s.GetIntData(settings::kGroupPreferences, settings::kPreferencesRollType,
                           settings::kPreferencesRollTypeDefault);
     },
     0, 1},
    {"preferences/preferences_tone_track",
     [](LocalProvider& s) {
       return s.GetBoolData(settings::kGroupPreferences, settings::kPreferencesToneTrack,
                            settings::kPreferencesLaneShownDefault);
     },
     true, false},
    {"preferences/preferences_geometry_1_2_1_4",
     [](LocalProvider& s) {
       // A missing geometry reads as the five bytes "empty", not as an empty array.
       return s.GetByteData(settings::kGroupPreferences, settings::kPreferencesGeometry,
                            settings::kPreferencesGeometryDefault);
     },
     QByteArray("empty"), QByteArray("\x01\xd9\xd0\xcb", 4)},
    {"preferences/preferences_material_set_bpm_1",
     [](LocalProvider& s) {
       return s.GetBoolData(settings::kGroupPreferences, settings::kPreferencesMaterialSetBpm,
                            settings::kPreferencesMaterialSetBpmDefault);
     },
     true, false},
    {"project/project_export_setting_1",
     [](LocalProvider& s) {
       return s.GetQStrData(settings::kGroupProject, settings::kProjectExportSetting,
                            settings::kProjectExportSettingDefault);
     },
     QString(), QString(R"({"bit":16})")},
    {"singer/singer_collect",
     [](LocalProvider& s) {
       // The list getter takes no default; a missing key gives an empty list.
       return s.GetQStrListData(settings::kGroupSinger, settings::kSingerCollect);
     },
     QStringList(), QStringList({"s1", "s2"})},
};

TEST(SettingKeysTest, SampleReadsTheDefaultsOnAFreshFileAndTheKeysEarlierVersionsWrote) {
  // Declared first so that it is destroyed last, after the providers that use files in it.
  const QTemporaryDir dir;
  const QString settings_path = dir.filePath("setting.ini");
  const QString project_path = dir.filePath("project_setting.ini");
  {
    LocalProvider fresh(settings_path, project_path);
    for (const CatalogueEntry& entry : kSample) {
      EXPECT_EQ(entry.read(fresh), entry.expected_default) << entry.stored_key;
    }
  }
  {
    // Writes past LocalProvider, so the entries land under exactly the strings in the table. The
    // end of the scope destroys the QSettings, which saves its pending changes before the next
    // provider opens the file.
    QSettings written(settings_path, QSettings::IniFormat);
    for (const CatalogueEntry& entry : kSample) {
      written.setValue(entry.stored_key, entry.stored_value);
    }
  }
  LocalProvider reopened(settings_path, project_path);
  for (const CatalogueEntry& entry : kSample) {
    // EXPECT rather than ASSERT lets the loop go on, so one run names every key that fails.
    EXPECT_EQ(entry.read(reopened), entry.stored_value) << entry.stored_key;
  }
}

}  // namespace
}  // namespace cantiva::test
