#pragma once

#include <QString>

#include "models/local/setting_rules.h"

namespace cantiva::preferences {

// The preferences the dialog edits, as stored in the settings group "preferences".
struct PreferencesValues {
  bool auto_breath = true;
  bool last_play = false;
  double bpm = 120.0;
  int beat_x = 4;
  int beat_y = 4;
  QString tone;
  QString audio_fmt;
};

inline constexpr double kMinBpm = settings::kPreferencesBpmMin;
inline constexpr double kMaxBpm = settings::kPreferencesBpmMax;
inline constexpr int kBpmDecimals = 1;
inline constexpr int kBpmMaxLength = 5;
inline constexpr int kMinBeatX = settings::kPreferencesBeatXMin;
inline constexpr int kMaxBeatX = settings::kPreferencesBeatXMax;
// Replaces a denominator that is not allowed.
inline constexpr int kFallbackBeatY = 4;

double ClampBpm(double bpm);
// The tempo as the field shows it: one decimal (120 → "120.0").
QString BpmText(double bpm);

// A time signature read from "x/y": each part truncated toward zero (an empty part is 0),
// the numerator clamped to 1..32, a denominator outside the allowed list replaced by 4.
struct BeatCheck {
  int x;
  int y;
  bool denominator_replaced;
};
BeatCheck ParseBeat(const QString& text);

// The field's text: a one-digit numerator after a blank, a one-digit denominator before one,
// so that the "##/##" mask holds it (4/4 → " 4/4 ", 12/8 → "12/8 ").
QString BeatFieldText(int x, int y);

}  // namespace cantiva::preferences
