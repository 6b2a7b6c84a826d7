/*
 * Builds the table of rules for stored preferences and looks rules up in it. The factories return
 * predicates that first turn the QVariant into text, so a value parsed from the file and a typed
 * one written in this run are judged alike. BuildRules joins each predicate to a group, key and
 * default; SettingRules runs it once, on first use, and FindSettingRule scans the result. The
 * table is not changed afterwards, so a pointer to a rule stays usable while the program runs.
 */
#include "models/local/setting_rules.h"

#include <QString>
#include <cstring>
#include <limits>

#include "models/local/setting_keys.h"
#include "works/bean/constants.h"

namespace cantiva::settings {

namespace {

using Allows = std::function<bool(const QVariant&)>;

// As an upper bound this leaves only the limit of int itself, so accepted numbers can be read back
// as int.
constexpr int kAnyInt = std::numeric_limits<int>::max();

// The store writes switches as "true" and "false"; anything else was not written by it.
Allows Switch() {
  // The whole text must match apart from case: "True" passes, while "1", "yes" and an empty text
  // fail.
  return [](const QVariant& value) {
    const QString text = value.toString();
    return text.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0 ||
           text.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0;
  };
}

// Both bounds are included. With 1 and 32, "1" and "32" pass; "0", "33", "4.5" and an empty text
// fail.
Allows WholeNumberIn(qlonglong min, qlonglong max) {
  return [min, max](const QVariant& value) {
    bool ok = false;
    // Parsing in 64 bits lets 3000000000 arrive intact and fail the range check; a number too big
    // even for that clears ok.
    const qlonglong number = value.toString().toLongLong(&ok);
    return ok && number >= min && number <= max;
  };
}

Allows WholeNumberAmong(const QList<int32_t>& allowed) {
  // The list is captured by copy because the predicate lives on in the rule table after this call
  // returns.
  return [allowed](const QVariant& value) {
    bool ok = false;
    const int number = value.toString().toInt(&ok);
    // A failed conversion yields 0, so ok has to be tested before the list is searched.
    return ok && allowed.contains(number);
  };
}

// The bounds are included and exponents are understood: with 30 and 400, "1.2e2" is 120 and
// passes, "29.9" fails.
Allows NumberIn(double min, double max) {
  return [min, max](const QVariant& value) {
    bool ok = false;
    const double number = value.toString().toDouble(&ok);
    // NaN and the infinities fail the comparisons.
    return ok && number >= min && number <= max;
  };
}

// The match is exact, case included: with the audio formats, "WAV" passes and "wav" does not.
Allows TextAmong(const QStringList& allowed) {
  return [allowed](const QVariant& value) { return allowed.contains(value.toString()); };
}

// A new ruled preference needs one row here. Its default should pass its own predicate, since that
// default is what replaces a refused value.
std::vector<SettingRule> BuildRules() {
  const Allows any_switch = Switch();
  return {
      {kGroupAccount, kAccountHaveShowCreateAgreement, kAccountHaveShowCreateAgreementDefault,
       any_switch},
      {kGroupAccount, kAccountAgreeUserAgreement, kAccountAgreeUserAgreementDefault, any_switch},
      {kGroupAppSetting, kAppSettingIsFirstStart, kAppSettingIsFirstStartDefault, any_switch},
      {kGroupAppSetting, kChatFirstShow, kChatFirstShowDefault, any_switch},
      {kGroupAppSetting, kBeginnerGuideIsShow, kGuideIsShowDefault, any_switch},
      {kGroupAppSetting, kMidiGuideIsShow, kGuideIsShowDefault, any_switch},
      {kGroupAppSetting, kMaterialLibGuideIsShow, kGuideIsShowDefault, any_switch},
      {kGroupAppSetting, kNewUiIsShow, kGuideIsShowDefault, any_switch},
      {kGroupAppSetting, kMarkTrackIsShow, kGuideIsShowDefault, any_switch},
      // A build id, or -1 for none.
      {kGroupAppVersion, kAppVersionIgnoreVersionCode, kAppVersionIgnoreVersionCodeDefault,
       WholeNumberIn(kAppVersionIgnoreVersionCodeDefault, kAnyInt)},
      // Works not yet in the database have negative ids, so any int is one.
      {kGroupCrashWithLog, kLatestCrashWorkId, kLatestCrashWorkIdDefault,
       WholeNumberIn(std::numeric_limits<int>::min(), kAnyInt)},
      {kGroupCrashWithLog, kNotShowUploadCrashTips, kNotShowUploadCrashTipsDefault, any_switch},
      {kGroupCrashWithLog, kUploadCrashProFile, kUploadCrashProFileDefault, any_switch},
      {kGroupCrashWithLog, kNeedSensorFlush, kNeedSensorFlushDefault, any_switch},
      {kGroupPreferences, kPreferencesBpm, kPreferencesBpmDefault,
       NumberIn(kPreferencesBpmMin, kPreferencesBpmMax)},
      {kGroupPreferences, kPreferencesBeatX, kPreferencesBeatXDefault,
       WholeNumberIn(kPreferencesBeatXMin, kPreferencesBeatXMax)},
      {kGroupPreferences, kPreferencesBeatY, kPreferencesBeatYDefault,
       WholeNumberAmong(kBeatDenominators)},
      {kGroupPreferences, kPreferencesTone, QString::fromUtf8(kPreferencesToneDefault),
       TextAmong(ToneNames())},
      {kGroupPreferences, kPreferencesExportAudioFmt,
       QString::fromUtf8(kPreferencesExportAudioFmtDefault), TextAmong(AudioFormatNames())},
      {kGroupPreferences, kPreferencesAutoBreath, kPreferencesAutoBreathDefault, any_switch},
      {kGroupPreferences, kPreferencesLastPlay, kPreferencesLastPlayDefault, any_switch},
      {kGroupPreferences, kPreferencesPeakLimiter, kPreferencesPeakLimiterDefault, any_switch},
      {kGroupPreferences, kPreferencesOverlyVibrato, kPreferencesOverlyVibratoDefault, any_switch},
      {kGroupPreferences, kPreferencesRollType, kPreferencesRollTypeDefault,
       WholeNumberIn(kPreferencesRollTypeNoteNames, kPreferencesRollTypeSolfege)},
      {kGroupPreferences, kPreferencesControlArea, kPreferencesControlAreaDefault, any_switch},
      {kGroupPreferences, kPreferencesMarkTrack, kPreferencesLaneShownDefault, any_switch},
      {kGroupPreferences, kPreferencesTempoTrack, kPreferencesLaneShownDefault, any_switch},
      {kGroupPreferences, kPreferencesBeatTrack, kPreferencesLaneShownDefault, any_switch},
      {kGroupPreferences, kPreferencesToneTrack, kPreferencesLaneShownDefault, any_switch},
      {kGroupPreferences, kSingerListVisibility, kSingerListVisibilityDefault, any_switch},
      {kGroupPreferences, kPreferencesMaterialSetBpm, kPreferencesMaterialSetBpmDefault,
       any_switch},
  };
}

}  // namespace

// "-", then the twelve major keys from B down to C, then the twelve minor keys in the same order,
// 25 in all. The rule compares stored text with these spellings, so changing one makes files
// holding the old spelling read as the default. The sharp and flat are the musical signs, so a
// name typed with "#" is refused.
const QStringList& ToneNames() {
  static const QStringList names = {
      "-",      "B大调", "B♭大调", "A大调",  "A♭大调", "G大调",  "F♯大调", "F大调",  "E大调",
      "E♭大调", "D大调", "D♭大调", "C大调",  "B小调",  "B♭小调", "A小调",  "A♭小调", "G小调",
      "F♯小调", "F小调", "E小调",  "E♭小调", "D小调",  "D♭小调", "C小调"};
  return names;
}

const QStringList& AudioFormatNames() {
  static const QStringList names = {"WAV", "MP3", "OGG"};
  return names;
}

const std::vector<SettingRule>& SettingRules() {
  // Initialisation of a local static is thread-safe, which matters because the store may be read
  // from several threads at once.
  static const std::vector<SettingRule> rules = BuildRules();
  return rules;
}

const SettingRule* FindSettingRule(const char* group, const char* key) {
  for (const SettingRule& rule : SettingRules()) {
    // Compares the characters, not the addresses, so any buffer with the same text will do;
    // neither argument may be null.
    if (std::strcmp(rule.group, group) == 0 && std::strcmp(rule.key, key) == 0) return &rule;
  }
  return nullptr;
}

}  // namespace cantiva::settings
