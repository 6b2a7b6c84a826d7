/*
 * Converts curve and service values into one canvas height per column, then smooths the result.
 * ReferenceColumns has to run before EditColumns, because it seeds the edit list that EditColumns
 * overrides only where the curve gives a drawable height. Callers size the column lists to hold at
 * least as many entries as ticks; scratch is overwritten by each pass and carries nothing between
 * them.
 */
#include "view/piano/params/curve_columns.h"

#include <algorithm>

#include "view/piano/params/curve_values.h"

namespace cantiva::params {

namespace {

constexpr int kSmoothReach = 3;

// Ticks before or past the curve take its first or last value; an empty curve gives NaN, which
// callers skip through HasValue.
float CurveAt(const QList<float>& curve, int tick) {
  if (curve.isEmpty()) return kNoValue;
  return curve.at(std::clamp<qsizetype>(tick, 0, curve.size() - 1));
}

bool InsideCanvas(float y, float height) { return y >= 0 && y <= height; }

// A volume outside its range shows as the neutral value.
float ShownValue(CurveType type, float value) {
  if (type == CurveType::kVolume && !RangeOf(type).Contains(value)) return DefaultOf(type);
  return value;
}

// Copies element by element so that both lists keep their own storage between paints.
void CopyInto(QList<float>& target, const QList<float>& source) {
  target.resize(source.size());
  std::copy(source.cbegin(), source.cend(), target.begin());
}

}  // namespace

void PreviewColumns(QList<float>& columns, const QList<int>& ticks, CurveType type,
                    const ServiceValues& service, const QList<float>& curve, float height,
                    QList<float>& scratch) {
  columns.fill(kNoValue);
  const int count = static_cast<int>(ticks.size());
  for (int i = 0; i < count; ++i) {
    const int tick = std::max(0, ticks.at(i));
    // The service value is compared with the height in pixels, not with its range.
    const float service_value = service(tick);
    if (service_value >= 0 && service_value <= height) columns[i] = (1 - service_value) * height;
    const float own = CurveAt(curve, ticks.at(i));
    if (!HasValue(own)) continue;
    const float y = ValueToY(type, ShownValue(type, own), height);
    // An unset power of -1 is not NaN and gets this far, but maps to twice the height and is
    // rejected, so the column keeps what it had.
    if (InsideCanvas(y, height)) columns[i] = y;
  }
  SmoothColumns(columns, count, scratch);
}

void ReferenceColumns(QList<float>& reference, QList<float>& edit, const QList<int>& ticks,
                      CurveType type, const ServiceValues& service, float height,
                      QList<float>& scratch) {
  // Half the height is where ValueToY puts the neutral volume 1.0.
  reference.fill(type == CurveType::kVolume ? height / 2 : kNoValue);
  const int count = static_cast<int>(ticks.size());
  for (int i = 0; i < count; ++i) {
    const float value = service(std::max(0, ticks.at(i)));
    if (RangeOf(type).Contains(value)) reference[i] = (1 - value) * height;
  }
  // Copied unsmoothed because EditColumns smooths the list itself; a later copy would be smoothed
  // twice.
  CopyInto(edit, reference);
  SmoothColumns(reference, count, scratch);
}

void EditColumns(QList<float>& edit, const QList<int>& ticks, CurveType type,
                 const QList<float>& curve, float height, QList<float>& scratch) {
  const int count = static_cast<int>(ticks.size());
  for (int i = 0; i < count; ++i) {
    const float own = CurveAt(curve, std::max(0, ticks.at(i)));
    if (!HasValue(own)) continue;
    const float y = ValueToY(type, ShownValue(type, own), height);
    if (InsideCanvas(y, height)) edit[i] = y;
  }
  SmoothColumns(edit, count, scratch);
}

void SmoothColumns(QList<float>& columns, int count, QList<float>& scratch) {
  CopyInto(scratch, columns);
  // With fewer than seven columns the loop does not run and the values stay as they are.
  for (int i = kSmoothReach; i <= count - 1 - kSmoothReach; ++i) {
    // NaN also fails this comparison, so gaps stay gaps. Passing it means the centre counts itself
    // below, so used is at least 1. For 10, 10, 10, 40, NaN, 10, 10 the centre becomes 90 / 6 =
    // 15.
    if (!(scratch.at(i) > 0)) continue;
    float sum = 0;
    int used = 0;
    for (int j = i - kSmoothReach; j <= i + kSmoothReach; ++j) {
      if (scratch.at(j) > 0) {
        sum += scratch.at(j);
        ++used;
      }
    }
    columns[i] = sum / static_cast<float>(used);
  }
}

}  // namespace cantiva::params
