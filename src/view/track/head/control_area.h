#pragma once

#include <QSize>
#include <QWidget>
#include <array>

#include "view/track/lanes/control_area_utils.h"

namespace cantiva {

class LaneHeader;
class TrackScaleYAxis;
class TrackState;

// The column of lane headers left of the song lanes, the first row of the track heads list.
// It drives the lane area's height on the track rows' y axis (opening and closing, one lane
// shown or hidden, each in a short animation) and follows that height with its own. A right
// click opens the menu that shows or hides single lanes.
class ControlArea : public QWidget {
  Q_OBJECT

 public:
  ControlArea(TrackState* state, QWidget* parent);

  void InitOpenAnim();
  // Animates the lane area's height on the y axis.
  void ExecuteAnim(int from, int to);
  QSize sizeHint() const override;

  LaneHeader* Header(Lane lane) const { return headers_[static_cast<int>(lane)]; }

 protected:
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  // Shows or hides the lane as its menu entry asks, from the lane states the menu was built on;
  // hiding the only shown lane closes the whole area instead.
  void ToggleLane(Lane lane, const LaneFlags& flags);

  TrackState* state_;
  TrackScaleYAxis* scale_y_;
  std::array<LaneHeader*, 4> headers_{};
};

}  // namespace cantiva
