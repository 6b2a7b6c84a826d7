/*
 * Limits the zoom of the time axis by its view's grid, viewport and song length, and tells by a
 * hash whether the view has changed.
 */
#include "view/canvas/scaled_x_axis.h"

#include <QHashFunctions>
#include <algorithm>

#include "view/canvas/base_scrollbar.h"
#include "view/canvas/canvas_units.h"
#include "view/canvas/current_work.h"
#include "view/canvas/cv_graphics_widget.h"

namespace cantiva {

namespace {

int BarValue(const BaseScrollbar* bar) { return bar != nullptr ? bar->value() : 0; }

}  // namespace

ScaledXAxis::ScaledXAxis(CvGraphicsWidget* view, QObject* parent, double base, double factor)
    : BaseScale(base, factor, parent), view_(view) {}

double ScaledXAxis::MaxScaleFactor() {
  return view_->UseBeatGrid() ? canvas::kBeatGridMaxFactor : canvas::kCellGridMaxFactor;
}

double ScaledXAxis::MinScaleFactor() {
  const std::shared_ptr<const Work> work = canvas::CurrentWork();
  const int duration = work ? work->duration() : 0;
  // A 1000 px viewport, base 0.1 and 10000 ticks give 1000 / 0.1 / 10000 = 1. Without a song the
  // divisor is 1, not 0.
  return view_->viewport()->width() / base() / std::max(1, duration);
}

bool ScaledXAxis::NeedUpdate() {
  // Factor and base enter as whole thousandths, so 1.0001 and 1.0002 count as equal.
  const uint64_t hash =
      qHashMulti(0, static_cast<int>(scale_factor() * 1000), static_cast<int>(base() * 1000),
                 BarValue(view_->ver_bar()), BarValue(view_->hor_bar()));
  if (hash == change_hash_) return false;
  change_hash_ = hash;
  return true;
}

}  // namespace cantiva
