/*
 * Checks the rules that limit what a stored preference may hold: an allowed value passes through,
 * a refused one reads as the default. The table-driven tests write one raw entry with Store and
 * read it back with ReadFresh, which opens a new LocalProvider on that file and picks the getter
 * by the type of the default. Other tests ask a rule directly, put values in through the provider
 * itself, or count the warnings logged for refused values.
 */
#include "models/local/setting_rules.h"

#include <gtest/gtest.h>

#include <QSettings>
#include <QTemporaryDir>
#include <algorithm>
#include <limits>
#include <set>
#include <string>
#include <vector>

#include "log_capture.h"
#include "models/local/local_provider.h"
#include "models/local/setting_keys.h"
#include "raw_settings_file.h"

namespace cantiva::test {
namespace {

using namespace cantiva::settings;

// Every stored preference that is a number, a switch or a choice: its default, a value other
// than the default that it may hold, and those of the hostile values below that it may hold
// too (an id may be zero or negative).
struct RuledPreference {
  const char* group;
  const char* key;
  // Its type also chooses the getter in TypedRead. Writing the bpm default as 120 instead of 120.0
  // would send that row through GetIntData.
  QVariant expected_default;
  // Text as it stands in the file. It must differ from the default and survive the round trip
  // through the typed value: "98.5" becomes 98.5 and prints as "98.5" again, while "98.50" would
  // not match.
  QString other_valid;
  // Has to repeat the text in kHostileValues exactly, because HostileValuesReadAsTheDefault skips
  // entries by comparing strings.
  std::vector<QString> also_valid = {};
};

// Holds one row for each rule; the first test fails when either side has a key the other lacks. A
// hostile value that equals the default needs no entry in also_valid: "-1" for
// kAppVersionIgnoreVersionCode reads as -1 whether it is allowed or replaced.
const RuledPreference kPreferences[] = {
    {kGroupAccount, kAccountHaveShowCreateAgreement, false, "true"},
    {kGroupAccount, kAccountAgreeUserAgreement, false, "true"},
    {kGroupAppSetting, kAppSettingIsFirstStart, true, "false"},
    {kGroupAppSetting, kChatFirstShow, true, "false"},
    {kGroupAppSetting, kBeginnerGuideIsShow, false, "true"},
    {kGroupAppSetting, kMidiGuideIsShow, false, "true"},
    {kGroupAppSetting, kMaterialLibGuideIsShow, false, "true"},
    {kGroupAppSetting, kNewUiIsShow, false, "true"},
    {kGroupAppSetting, kMarkTrackIsShow, false, "true"},
    {kGroupAppVersion, kAppVersionIgnoreVersionCode, -1, "1203", {"0"}},
    {kGroupCrashWithLog, kLatestCrashWorkId, 0, "-7", {"-1"}},
    {kGroupCrashWithLog, kNotShowUploadCrashTips, false, "true"},
    {kGroupCrashWithLog, kUploadCrashProFile, false, "true"},
    {kGroupCrashWithLog, kNeedSensorFlush, true, "false"},
    {kGroupPreferences, kPreferencesBpm, 120.0, "98.5"},
    {kGroupPreferences, kPreferencesBeatX, 4, "7"},
    {kGroupPreferences, kPreferencesBeatY, 4, "8"},
    {kGroupPreferences, kPreferencesTone, QString("-"), "A小调"},
    {kGroupPreferences, kPreferencesExportAudioFmt, QString("WAV"), "OGG"},
    {kGroupPreferences, kPreferencesAutoBreath, true, "false"},
    {kGroupPreferences, kPreferencesLastPlay, false, "true"},
    {kGroupPreferences, kPreferencesPeakLimiter, false, "true"},
    {kGroupPreferences, kPreferencesOverlyVibrato, true, "false"},
    {kGroupPreferences, kPreferencesRollType, 0, "1"},
    {kGroupPreferences, kPreferencesControlArea, false, "true"},
    {kGroupPreferences, kPreferencesMarkTrack, true, "false"},
    {kGroupPreferences, kPreferencesTempoTrack, true, "false"},
    {kGroupPreferences, kPreferencesBeatTrack, true, "false"},
    {kGroupPreferences, kPreferencesToneTrack, true, "false"},
    {kGroupPreferences, kSingerListVisibility, false, "true"},
    {kGroupPreferences, kPreferencesMaterialSetBpm, true, "false"},
};

// What a broken disk or a curious user leaves in the file.
const QString kHostileValues[] = {"0",   "-1",   "99999999999", "1e300", "nan",
                                  "inf", "-inf", "abc",         "",      "a, b"};

// Joins both parts because a key is only identified together with its group, and gives rules and
// table rows one form in which to compare them.
std::string Name(const char* group, const char* key) { return std::string(group) + "/" + key; }

// The preference read the way its readers read it: by the kind of its default.
QVariant TypedRead(LocalProvider& store, const RuledPreference& preference) {
  const char* group = preference.group;
  const char* key = preference.key;
  const QVariant& fallback = preference.expected_default;
  // A default of any type other than bool, int or double is read as a string, so a new kind of
  // preference in the table needs its own case here.
  switch (fallback.typeId()) {
    case QMetaType::Bool:
      return store.GetBoolData(group, key, fallback.toBool());
    case QMetaType::Int:
      return store.GetIntData(group, key, fallback.toInt());
    case QMetaType::Double:
      return store.GetDoubleData(group, key, fallback.toDouble());
    default:
      return store.GetQStrData(group, key, fallback.toString());
  }
}

class SettingRulesTest : public ::testing::Test {
 protected:
  // The name follows the counter: a test that never calls Store works on setting_0.ini, and the
  // first Store moves on to setting_1.ini.
  QString path() const { return dir_.filePath(QString("setting_%1.ini").arg(files_)); }

  // A new file each time: Qt keeps settings files it has read in a cache that a rewrite of
  // the same size within the same second does not invalidate.
  void Store(const RuledPreference& preference, const QString& text) {
    // Raised before path() is used, so that the file written here is the one the following
    // ReadFresh opens.
    ++files_;
    ASSERT_TRUE(WriteRawSettings(path(), {{preference.group, preference.key, text}}));
  }

  // Creates a provider for each read, so the answer comes from the file and not from anything an
  // earlier provider kept.
  QVariant ReadFresh(const RuledPreference& preference) {
    LocalProvider store(path(), dir_.filePath("project_setting.ini"));
    return TypedRead(store, preference);
  }

  QTemporaryDir dir_;
  int files_ = 0;
};

TEST_F(SettingRulesTest, EveryRuledKeyIsInTheTableAndEveryTableKeyHasItsRule) {
  std::set<std::string> ruled;
  for (const SettingRule& rule : SettingRules()) ruled.insert(Name(rule.group, rule.key));
  std::set<std::string> listed;
  for (const RuledPreference& preference : kPreferences) {
    listed.insert(Name(preference.group, preference.key));
    const SettingRule* rule = FindSettingRule(preference.group, preference.key);
    ASSERT_NE(rule, nullptr) << preference.key;
    EXPECT_EQ(rule->default_value, preference.expected_default) << preference.key;
    // The default stands in for refused values, so it has to satisfy the rule itself.
    EXPECT_TRUE(rule->allows(rule->default_value)) << preference.key;
  }
  // The loop catches a row without a rule; only this comparison catches a rule without a row.
  EXPECT_EQ(ruled, listed);
  // A key without a rule gives a null pointer, so callers must check the result before using it.
  EXPECT_EQ(FindSettingRule(kGroupPreferences, kPreferencesGeometry), nullptr);
}

TEST_F(SettingRulesTest, AValueThePreferenceMayHoldPassesThrough) {
  for (const RuledPreference& preference : kPreferences) {
    Store(preference, preference.other_valid);
    const QVariant read = ReadFresh(preference);
    // Shows that the value was not replaced by the default; the text comparison below then shows
    // that it is the one written.
    EXPECT_NE(read, preference.expected_default) << preference.key;
    EXPECT_EQ(read.toString(), preference.other_valid) << preference.key;
  }
}

TEST_F(SettingRulesTest, HostileValuesReadAsTheDefault) {
  for (const RuledPreference& preference : kPreferences) {
    for (const QString& hostile : kHostileValues) {
      const auto& allowed = preference.also_valid;
      // Skips just two pairs, "0" for the ignored version code and "-1" for the latest crash work
      // id. The next test covers those.
      if (std::find(allowed.begin(), allowed.end(), hostile) != allowed.end()) continue;
      Store(preference, hostile);
      // The rows whose default is true show that a switch does not take "0" for false: the text is
      // refused and the read gives true.
      EXPECT_EQ(ReadFresh(preference), preference.expected_default)
          << preference.key << "=" << hostile.toStdString();
    }
  }
}

TEST_F(SettingRulesTest, HostileValuesTheKeyMayHoldPassThrough) {
  for (const RuledPreference& preference : kPreferences) {
    for (const QString& allowed : preference.also_valid) {
      Store(preference, allowed);
      // Compared as text against the file's value: "0" for the ignored version code must come back
      // as 0 and not as its default, -1.
      EXPECT_EQ(ReadFresh(preference).toString(), allowed) << preference.key;
    }
  }
}

// Asks the rules directly, without a file. The bpm limits 30 and 400 are themselves allowed, while
// 29.9 and 400.1 are not. The beat's X must be a whole number from 1 to 32, so 4.5 fails. A range
// is not enough for its Y, where 3 is refused although 1 and 16 are allowed. The audio format is
// case-sensitive: "wav" is refused although "WAV" is the default.
TEST_F(SettingRulesTest, TheDialogsLimitsAreTheEdges) {
  struct Edge {
    const char* key;
    QString text;
    bool allowed;
  };
  // The loop looks each key up in kGroupPreferences, so only keys of that group can stand here.
  const Edge kEdges[] = {
      {kPreferencesBpm, "30", true},      {kPreferencesBpm, "400", true},
      {kPreferencesBpm, "29.9", false},   {kPreferencesBpm, "400.1", false},
      {kPreferencesBpm, "0.0001", false}, {kPreferencesBeatX, "1", true},
      {kPreferencesBeatX, "32", true},    {kPreferencesBeatX, "33", false},
      {kPreferencesBeatX, "4.5", false},  {kPreferencesBeatY, "1", true},
      {kPreferencesBeatY, "16", true},    {kPreferencesBeatY, "3", false},
      {kPreferencesBeatY, "32", false},   {kPreferencesRollType, "2", false},
      {kPreferencesTone, "H大调", false}, {kPreferencesExportAudioFmt, "wav", false},
  };
  for (const Edge& edge : kEdges) {
    const SettingRule* rule = FindSettingRule(kGroupPreferences, edge.key);
    ASSERT_NE(rule, nullptr) << edge.key;
    EXPECT_EQ(rule->allows(edge.text), edge.allowed) << edge.key << "=" << edge.text.toStdString();
  }
}

TEST_F(SettingRulesTest, ValuesWrittenInThisRunAreCheckedLikeTheFilesText) {
  LocalProvider store(path(), dir_.filePath("project_setting.ini"));
  // These values go in as int, double and bool, not as text, so the rules have to judge typed
  // values as well as strings.
  store.PutData(kGroupPreferences, kPreferencesBeatX, 0);
  // Every ordered comparison with NaN is false. A check of the form "below 30 or above 400" would
  // let it through; the rule has to ask whether the value lies inside the limits.
  store.PutData(kGroupPreferences, kPreferencesBpm, std::numeric_limits<double>::quiet_NaN());
  // This value and the next are allowed and differ from their defaults, 4 and true, which shows
  // that written values are not simply all replaced.
  store.PutData(kGroupPreferences, kPreferencesBeatY, 8);
  store.PutData(kGroupPreferences, kPreferencesAutoBreath, false);
  EXPECT_EQ(store.GetIntData(kGroupPreferences, kPreferencesBeatX, kPreferencesBeatXDefault),
            kPreferencesBeatXDefault);
  EXPECT_EQ(store.GetDoubleData(kGroupPreferences, kPreferencesBpm, kPreferencesBpmDefault),
            kPreferencesBpmDefault);
  EXPECT_EQ(store.GetIntData(kGroupPreferences, kPreferencesBeatY, kPreferencesBeatYDefault), 8);
  EXPECT_FALSE(
      store.GetBoolData(kGroupPreferences, kPreferencesAutoBreath, kPreferencesAutoBreathDefault));
}

TEST_F(SettingRulesTest, OneWarningPerKeyPerRunAndTheFileKeepsTheValue) {
  QSettings file(path(), QSettings::IniFormat);
  file.setValue("preferences/preferences_beat_x", "0");
  file.setValue("preferences/preferences_bpm", "0.0001");
  // Puts both entries on disk before the provider opens the file.
  file.sync();
  // Created before the provider, so a warning is caught whether it comes on opening the file or on
  // the first read.
  LogCapture log;
  LocalProvider store(path(), dir_.filePath("project_setting.ini"));
  // Reading each key three times would give three warnings if they were not limited to one per
  // key.
  for (int read = 0; read < 3; ++read) {
    EXPECT_EQ(store.GetIntData(kGroupPreferences, kPreferencesBeatX, kPreferencesBeatXDefault),
              kPreferencesBeatXDefault);
    EXPECT_EQ(store.GetDoubleData(kGroupPreferences, kPreferencesBpm, kPreferencesBpmDefault),
              kPreferencesBpmDefault);
  }
  int beat_warnings = 0;
  int bpm_warnings = 0;
  for (const LogCapture::Record& record : log.records()) {
    if (record.severity != google::GLOG_WARNING) continue;
    // The warning has to name the group, the key and the refused text together.
    if (record.text.find("preferences/preferences_beat_x=\"0\"") != std::string::npos) {
      ++beat_warnings;
    }
    if (record.text.find("preferences/preferences_bpm=\"0.0001\"") != std::string::npos) {
      ++bpm_warnings;
    }
  }
  EXPECT_EQ(beat_warnings, 1);
  EXPECT_EQ(bpm_warnings, 1);
  // Brings this object up to date with the file. The entry must still be "0": reading it as the
  // default 4 must not write the default back.
  file.sync();
  EXPECT_EQ(file.value("preferences/preferences_beat_x").toString(), "0");
}

}  // namespace
}  // namespace cantiva::test
