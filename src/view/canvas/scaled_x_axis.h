#pragma once

#include <cstdint>

#include "view/canvas/base_scale.h"

namespace cantiva {

class CvGraphicsWidget;

// The time axis of a canvas view: scene x of a tick = tick * base * factor (base 0.1 px per
// tick). The largest factor depends on the view's grid, the smallest fits the whole song
// into the viewport.
class ScaledXAxis : public BaseScale {
  Q_OBJECT

 public:
  ScaledXAxis(CvGraphicsWidget* view, QObject* parent, double base, double factor);

  CvGraphicsWidget* view() const { return view_; }

  // 3000 on the beat grid (the track view), 30 on the cell grid (the piano roll).
  double MaxScaleFactor() override;
  // Viewport width / base / song length; a song shorter than one tick counts as one tick.
  double MinScaleFactor() override;

  // Pixels per tick at the current factor.
  double PixelsPerTick() const { return base() * scale_factor(); }
  // Scene x of a tick and the (fractional) tick of a scene x at the current factor.
  double TickToSceneX(double tick) const { return tick * base() * scale_factor(); }
  double SceneXToTick(double scene_x) const { return scene_x / base() / scale_factor(); }

  // True when the factor, the base or a custom scroll bar value of the view changed since the
  // last call that returned true; for views that redraw only on change.
  bool NeedUpdate();

 private:
  CvGraphicsWidget* view_;
  uint64_t change_hash_ = 0;
};

}  // namespace cantiva
