/*
 * Converts seconds into clock parts, ticks into bar and beat and back, and time signatures and
 * tempos to or from field text. The functions keep no state: they read the song passed to them and
 * return plain values.
 */
#include "view/canvas/song_position.h"

#include <QStringList>
#include <algorithm>
#include <cmath>

#include "works/bean/constants.h"
#include "works/bean/work.h"

namespace cantiva::song_position {

namespace {

constexpr int kSecondsPerHour = 3600;
constexpr int kSecondsPerMinute = 60;
constexpr int kMillisecondsPerSecond = 1000;

QString PaddedPart(int value, bool lead) {
  const QString text = QString::number(value);
  if (text.size() != 1) return text;
  return lead ? " " + text : text + " ";
}

int PartAsNumber(const QStringList& parts, int index) {
  // Trimming removes the padding TimeSignatureText adds, so " 4/4 " reads back as 4 and 4.
  return index < parts.size() ? parts[index].trimmed().toInt() : 0;
}

}  // namespace

ClockTime SplitSeconds(double seconds) {
  ClockTime time;
  time.hours = static_cast<int>(seconds / kSecondsPerHour);
  time.minutes = static_cast<int>((seconds - kSecondsPerHour * time.hours) / kSecondsPerMinute);
  time.seconds =
      static_cast<int>(seconds - kSecondsPerHour * time.hours - kSecondsPerMinute * time.minutes);
  // Taken from the whole time: 3725.5 s is 1 h 2 min 5 s, and 3725500 % 1000 leaves 500 ms. The
  // long long holds the milliseconds of times too long for an int.
  time.milliseconds = static_cast<int>(static_cast<long long>(seconds * kMillisecondsPerSecond) %
                                       kMillisecondsPerSecond);
  return time;
}

BarBeat BarBeatAtTick(const Work& work, int tick) {
  const std::shared_ptr<const Beat> signature = work.GetBeatByTick(tick);
  if (!signature) return {};
  const int start = work.GetBeatTick(signature);
  const int per_bar = work.GetPerBarTicks(signature);
  const int per_beat = work.GetPerBeatTicks(signature);
  if (per_bar <= 0 || per_beat <= 0) return {};
  // With bars of 1920 and beats of 480 ticks from tick 0, tick 4320 is 2 full bars in, and the
  // remaining 480 ticks make beat 1.
  const int bars = (tick - start) / per_bar;
  return {signature->bar_index() + bars + 1, (tick - start - bars * per_bar) / per_beat};
}

int TickOfBarBeat(const Work& work, int bar, int beat) {
  const int bar_start = work.GetTickByBarIndex(bar - 1);
  const std::shared_ptr<const Beat> signature = work.GetBeatByTick(bar_start);
  return signature ? bar_start + beat * work.GetPerBeatTicks(signature) : bar_start;
}

QString TimeSignatureText(int x, int y) {
  return PaddedPart(x, /*lead=*/true) + "/" + PaddedPart(y, /*lead=*/false);
}

TimeSignature ParseTimeSignature(const QString& text) {
  const QStringList parts = text.split('/', Qt::KeepEmptyParts);
  TimeSignature signature;
  signature.x = std::clamp(PartAsNumber(parts, 0), kMinNumerator, kMaxNumerator);
  signature.y = PartAsNumber(parts, 1);
  if (!kBeatDenominators.contains(signature.y)) {
    signature.y = kFallbackDenominator;
    signature.denominator_allowed = false;
  }
  return signature;
}

std::optional<float> ParseTempo(const QString& text) {
  bool is_number = false;
  const float value = text.toFloat(&is_number);
  // toFloat accepts "nan" and "inf" as numbers, and a NaN would pass through the clamp unchanged.
  if (!is_number || !std::isfinite(value)) return std::nullopt;
  return std::clamp(value, kMinTempo, kMaxTempo);
}

}  // namespace cantiva::song_position
