#pragma once

#include <QList>
#include <QRectF>
#include <functional>

namespace cantiva {

class SingPattern;

namespace pitch_line {

// The pixel columns [left, right) of the pattern's audible window inside an exposed rectangle.
struct ColumnSpan {
  int left = 0;
  int right = 0;
  bool empty() const { return right <= left; }
  int width() const { return right - left; }
};

// What turns scene columns into curve indices and pitch values into scene y.
struct PitchAxes {
  double pixels_per_tick = 0.1;
  double row_height = 19.0;
};

// The service's pitch at a pattern index (-1 or 0 where it has none).
using SynthesizedPitch = std::function<float(int index)>;

// An exposed rectangle narrower than this draws nothing.
inline constexpr int kMinimumPaintWidth = 7;
// Smoothing averages this many neighbouring columns; the half-width at each end stays as is.
inline constexpr int kSmoothWindow = 7;

// Empty when the rectangle is too narrow or holds no column of the audible window.
ColumnSpan VisibleSpan(const QRectF& exposed, const SingPattern& pattern, const PitchAxes& axes);

// The two lines of one paint, one scene y per column of `span` (NaN where unset), each
// smoothed: the synthesized pitch and the pattern's own pitch curve. The lists are resized and
// reused, so a paint allocates nothing once they have grown.
void FillColumns(const ColumnSpan& span, const SingPattern& pattern, const PitchAxes& axes,
                 const SynthesizedPitch& synthesized_pitch, QList<float>& synthesized,
                 QList<float>& edited, QList<float>& scratch);

// Each set entry but the first and last three becomes the mean of the set entries among the
// seven columns centred on it, all read from before the pass.
void SmoothColumns(QList<float>& columns, QList<float>& scratch);

bool IsSet(float entry);

}  // namespace pitch_line
}  // namespace cantiva
