#pragma once

namespace cantiva {

class CvGraphicsWidget;
class ScaledXAxis;
class TrackScaleYAxis;

// What the song lanes need of the track view they are painted in: its axes and the view over
// its scene, where their cursor and hover show and over which their editors open. The track
// view's controller is the host; the requests between the head strip and the lanes reach the
// lanes through the scene that owns them.
class LaneHost {
 public:
  virtual ScaledXAxis* scale_x() const = 0;
  virtual TrackScaleYAxis* scale_y() const = 0;
  // May be null.
  virtual CvGraphicsWidget* widget() const = 0;

 protected:
  ~LaneHost() = default;
};

}  // namespace cantiva
