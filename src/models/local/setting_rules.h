#pragma once

#include <QStringList>
#include <QVariant>
#include <functional>
#include <vector>

// What each stored preference that is a number, a switch or a choice may hold: the ranges the
// dialogs that write it allow. A value outside (zero where a count must be positive, a
// negative, huge or non-finite number, text where a number belongs) would freeze or exhaust
// whatever builds on it, so the store reads it as the preference's default instead.
namespace cantiva::settings {

// The tempo and the time signature that the preferences dialog accepts.
inline constexpr double kPreferencesBpmMin = 30.0;
inline constexpr double kPreferencesBpmMax = 400.0;
inline constexpr int kPreferencesBeatXMin = 1;
inline constexpr int kPreferencesBeatXMax = 32;
// The namings of the piano roll's key strip that its menu offers.
inline constexpr int kPreferencesRollTypeNoteNames = 0;
inline constexpr int kPreferencesRollTypeSolfege = 1;

// The keys the key menu offers, "-" (no key) first.
const QStringList& ToneNames();
// The synthesis audio formats the format menu offers.
const QStringList& AudioFormatNames();

struct SettingRule {
  const char* group;
  const char* key;
  QVariant default_value;
  // True for a stored value (text from the file, or the variant written in this run) that
  // the preference may hold.
  std::function<bool(const QVariant&)> allows;
};

// Every ruled preference of "setting.ini".
const std::vector<SettingRule>& SettingRules();
// The rule of one key, or nullptr for a key without one (texts, folders, lists).
const SettingRule* FindSettingRule(const char* group, const char* key);

}  // namespace cantiva::settings
