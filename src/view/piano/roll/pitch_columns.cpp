/*
 * Turns the part of a pattern's pitch data that a repaint exposes into one scene y per pixel
 * column. VisibleSpan clips first, and the span it returns fixes the length of the lists
 * FillColumns fills, where entry i belongs to scene column span.left + i. Gaps travel through
 * filling and smoothing as NaN, so later steps have to ask IsSet before they use an entry.
 */
#include "view/piano/roll/pitch_columns.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "view/piano/roll/roll_units.h"
#include "works/bean/pattern/sing_pattern.h"

namespace cantiva::pitch_line {

namespace {

// NaN compares unequal even to itself, so test entries with IsSet, not with ==.
constexpr float kUnset = std::numeric_limits<float>::quiet_NaN();

int TickAt(double scene_x, const PitchAxes& axes) {
  return static_cast<int>(scene_x / axes.pixels_per_tick);
}

float SceneY(float value, const PitchAxes& axes) {
  return static_cast<float>((roll::kPitchCount - value) * axes.row_height);
}

}  // namespace

bool IsSet(float entry) { return !std::isnan(entry); }

ColumnSpan VisibleSpan(const QRectF& exposed, const SingPattern& pattern, const PitchAxes& axes) {
  if (static_cast<int>(exposed.width()) < kMinimumPaintWidth) return {};
  const int audible_start = pattern.real_pos() + pattern.play_pos();
  const double window_left = audible_start * axes.pixels_per_tick;
  const double window_right = (audible_start + pattern.play_dur()) * axes.pixels_per_tick;
  ColumnSpan span;
  span.left = static_cast<int>(std::round(std::max(exposed.left(), window_left)));
  span.right =
      static_cast<int>(std::round(std::min(window_right, exposed.left() + exposed.width())));
  if (span.empty()) return {};
  return span;
}

void FillColumns(const ColumnSpan& span, const SingPattern& pattern, const PitchAxes& axes,
                 const SynthesizedPitch& synthesized_pitch, QList<float>& synthesized,
                 QList<float>& edited, QList<float>& scratch) {
  const int count = std::max(0, span.width());
  synthesized.fill(kUnset, count);
  edited.fill(kUnset, count);
  const QList<float>& curve = pattern.GetCurve(CurveType::kPitch);
  for (int i = 0; i < count; ++i) {
    // Scene ticks count from the song's start and curve entries from real_pos: with real_pos 480,
    // a column at tick 500 reads entry 20.
    const int index = TickAt(span.left + i, axes) - pattern.real_pos();
    const float service = synthesized_pitch(std::clamp(index, 0, pattern.real_dur()));
    if (service > 0) synthesized[i] = SceneY(service, axes);
    if (index < 0 || index >= curve.size()) continue;
    if (curve[index] > 0) edited[i] = SceneY(curve[index], axes);
  }
  SmoothColumns(synthesized, scratch);
  SmoothColumns(edited, scratch);
}

void SmoothColumns(QList<float>& columns, QList<float>& scratch) {
  constexpr int kHalf = kSmoothWindow / 2;
  // The means read this copy, since columns is overwritten as the loop advances.
  scratch = columns;
  const int count = static_cast<int>(columns.size());
  for (int i = kHalf; i < count - kHalf; ++i) {
    if (!IsSet(scratch[i])) continue;
    float sum = 0;
    int set = 0;
    for (int k = i - kHalf; k <= i + kHalf; ++k) {
      if (!IsSet(scratch[k])) continue;
      sum += scratch[k];
      ++set;
    }
    // Column i itself is set, so the divisor is at least 1.
    columns[i] = sum / static_cast<float>(set);
  }
}

}  // namespace cantiva::pitch_line
