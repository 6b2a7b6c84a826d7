#pragma once

#include <QList>
#include <functional>

#include "works/bean/curve/curve_type.h"

namespace cantiva::params {

// The per-column passes of the parameter canvas. Every list holds one canvas y per column of
// the pattern's visible span (index i is column start + i); NaN (kNoValue) marks a column
// without a value. Each pass maps every column once, so a paint stays linear in the width.
//
// `ticks[i]` is the pattern-relative tick under column i; `service(tick)` is the service's
// value of a curve type at a tick (-1 where it has none).
using ServiceValues = std::function<float(int tick)>;

// The translucent backdrop: the service's values, overridden by the pattern's own curve
// wherever that maps inside the canvas; then smoothed.
void PreviewColumns(QList<float>& columns, const QList<int>& ticks, CurveType type,
                    const ServiceValues& service, const QList<float>& curve, float height,
                    QList<float>& scratch);

// The service's values of the edit type as a grey reference (for volume the neutral middle
// wherever the service has none, across the whole list) and the edit columns' starting copy
// of them, taken before the reference is smoothed.
void ReferenceColumns(QList<float>& reference, QList<float>& edit, const QList<int>& ticks,
                      CurveType type, const ServiceValues& service, float height,
                      QList<float>& scratch);

// The pattern's edit curve over the edit columns' starting copy; then smoothed. An unset
// power value leaves the service's value in place, an unset volume shows the neutral 1.0.
void EditColumns(QList<float>& edit, const QList<int>& ticks, CurveType type,
                 const QList<float>& curve, float height, QList<float>& scratch);

// Each of the first `count` entries from index 3 to count - 4 that lies above 0 becomes the
// mean of itself and those of its six neighbours that lie above 0, all read from before the
// pass. Values on the top edge (0) take no part.
void SmoothColumns(QList<float>& columns, int count, QList<float>& scratch);

}  // namespace cantiva::params
