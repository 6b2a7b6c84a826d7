#pragma once

#include <QString>
#include <optional>

namespace cantiva {

class Work;

// The arithmetic of the song-information fields (the top bar's and the lanes'), apart from the
// widgets.
namespace song_position {

// Tempo bounds of the tempo field.
inline constexpr float kMinTempo = 30.0f;
inline constexpr float kMaxTempo = 400.0f;
// Numerator bounds of a typed time signature, and the denominator used for one not allowed.
inline constexpr int kMinNumerator = 1;
inline constexpr int kMaxNumerator = 32;
inline constexpr int kFallbackDenominator = 4;

struct ClockTime {
  int hours = 0;
  int minutes = 0;
  int seconds = 0;
  int milliseconds = 0;
};

// Bar counted from 1, beat within the bar counted from 0.
struct BarBeat {
  int bar = 1;
  int beat = 0;
};

struct TimeSignature {
  int x = 0;
  int y = 0;
  // False when the typed denominator was not an allowed one and was replaced.
  bool denominator_allowed = true;
};

// The playhead's seconds split as the time field shows them (each part truncated).
ClockTime SplitSeconds(double seconds);
// Bar and beat of a song tick, counted from the time signature in force there.
BarBeat BarBeatAtTick(const Work& work, int tick);
// The song tick of a bar (from 1) and beat (from 0).
int TickOfBarBeat(const Work& work, int bar, int beat);
// "x/y", a one-character numerator led by a space and a one-character denominator followed
// by one: " 4/4 ", "12/8 ", " 6/16".
QString TimeSignatureText(int x, int y);
// "x/y" as typed: parts that are empty, missing or not numbers count as 0; x is clamped to
// 1..32; a denominator outside the allowed ones becomes 4.
TimeSignature ParseTimeSignature(const QString& text);
// The typed tempo clamped to 30..400; nothing when the text is empty or not a number, so that
// the caller keeps the tempo it has.
std::optional<float> ParseTempo(const QString& text);

}  // namespace song_position
}  // namespace cantiva
