/*
 * Computes the pitch of a vibrato at one point as a sine wave, scaled by a fade envelope and added
 * to a base value, and looks up the tempo that sets its pace. The functions work from their
 * arguments and keep no state.
 */
#include "view/piano/roll/vibrato_law.h"

#include <cmath>
#include <numbers>

#include "works/bean/note/vibrato.h"
#include "works/bean/work.h"

namespace cantiva {

namespace {

constexpr double kSecondsPerMinute = 60;
constexpr double kDefaultTempo = 120;

// The level is piecewise linear. For a span of 100 to 200 with both fade lengths 0.25, an attack
// level of 0.8 and a release level of 1, it climbs to 0.8 at offset 25, drifts to 1 at 75 and
// falls to 0 at 100.
double Envelope(const Vibrato& vibrato, const VibratoSpan& span, int offset) {
  const int width = span.end - span.start;
  const int attack = static_cast<int>(vibrato.attack_len() * width);
  const int release_start = span.start + static_cast<int>((1 - vibrato.release_len()) * width);
  const int point = span.start + offset;
  // A fade of zero ticks is skipped here and below, as it would divide by zero.
  if (attack != 0 && point <= span.start + attack) {
    return static_cast<double>(offset) * vibrato.attack_vol() / attack;
  }
  if (release_start != span.end && point >= release_start) {
    return static_cast<double>(span.end - point) * vibrato.release_vol() /
           (span.end - release_start);
  }
  const int middle = release_start - (span.start + attack);
  // With no middle part the fade-in's level holds, so the value stays finite.
  if (middle == 0) return vibrato.attack_vol();
  return static_cast<double>(offset - attack) * (vibrato.release_vol() - vibrato.attack_vol()) /
             middle +
         vibrato.attack_vol();
}

}  // namespace

double VibratoLawValue(const Vibrato& vibrato, const VibratoSpan& span, int offset, double tempo,
                       double base) {
  const double beats_per_second = tempo > 0 ? tempo / kSecondsPerMinute : 0;
  const double fraction = span.note_length > 0 ? offset / span.note_length : 0;
  // Phase 1 is half a turn. Frequency 5 at tempo 120 makes 5 / 2 = 2.5 turns over the note's
  // length.
  const double angle = vibrato.phase() * std::numbers::pi +
                       fraction * (vibrato.freq() / beats_per_second) * 2 * std::numbers::pi;
  const double value =
      vibrato.amp() * 0.5 * std::sin(angle) * Envelope(vibrato, span, offset) + base;
  // A tempo of 0 or less divides by zero above, which makes the sine NaN; the plain base is
  // returned then.
  return std::isfinite(value) ? value : base;
}

double TempoAt(const Work& work, int tick) {
  std::shared_ptr<const Tempo> tempo = work.GetTempoByTick(tick);
  if (tempo == nullptr && work.TempoSize() > 0) tempo = work.GetTempoByIndex(0);
  return tempo ? tempo->tempo() : kDefaultTempo;
}

}  // namespace cantiva
