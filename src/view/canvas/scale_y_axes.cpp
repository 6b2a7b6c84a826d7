/*
 * Gives the two vertical axes their unscaled row height and turns the pixel limits of a row into
 * zoom limits by dividing them by that height.
 */
#include "view/canvas/scale_y_axes.h"

#include "view/canvas/canvas_units.h"

namespace cantiva {

TrackScaleYAxis::TrackScaleYAxis(QObject* parent, double factor)
    : BaseScale(canvas::kTrackRowPixels, factor, parent) {}

double TrackScaleYAxis::MaxScaleFactor() {
  return canvas::kTrackRowMaxPixels / canvas::kTrackRowPixels;
}

double TrackScaleYAxis::MinScaleFactor() {
  return canvas::kTrackRowMinPixels / canvas::kTrackRowPixels;
}

void TrackScaleYAxis::set_control_area_height(float height) {
  // Stored before the signal, so a directly connected slot reads the new height; setting an equal
  // height emits too.
  control_area_height_ = height;
  emit TrackHeightChanged();
}

PianoScaleYAxis::PianoScaleYAxis(QObject* parent, double factor)
    : BaseScale(canvas::kPitchRowPixels, factor, parent) {}

double PianoScaleYAxis::MaxScaleFactor() {
  return canvas::kPitchRowMaxPixels / canvas::kPitchRowPixels;
}

double PianoScaleYAxis::MinScaleFactor() {
  return canvas::kPitchRowMinPixels / canvas::kPitchRowPixels;
}

}  // namespace cantiva
