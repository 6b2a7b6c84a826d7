#pragma once

#include "view/canvas/base_scale.h"

namespace cantiva {

// The track rows' axis: a row is trunc(76 * factor) px high, between 76 and 160 px. It also
// holds the height of the song-lane area above the rows, where the rows start.
class TrackScaleYAxis : public BaseScale {
  Q_OBJECT

 public:
  TrackScaleYAxis(QObject* parent, double factor);

  double MaxScaleFactor() override;
  double MinScaleFactor() override;

  float control_area_height() const { return control_area_height_; }
  // Stores the height and emits TrackHeightChanged.
  void set_control_area_height(float height);

 signals:
  void TrackHeightChanged();

 private:
  float control_area_height_ = 0;
};

// The piano roll's pitch axis: 19 px per key row times the factor, rows between 8 and 128 px.
class PianoScaleYAxis : public BaseScale {
  Q_OBJECT

 public:
  PianoScaleYAxis(QObject* parent, double factor);

  double MaxScaleFactor() override;
  double MinScaleFactor() override;
};

}  // namespace cantiva
