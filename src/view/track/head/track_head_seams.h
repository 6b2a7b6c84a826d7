#pragma once

#include <QColor>
#include <functional>
#include <optional>

class QDrag;

namespace cantiva {

// The two blocking runs a track head starts, each behind a function a test replaces through
// ScopedInstanceOverride<TrackHeadSeams>: the reorder drag (by default QDrag::exec with the
// move action) and the custom colour dialog (by default a modal QColorDialog).
class TrackHeadSeams {
 public:
  // Called with every colour the user passes over; the chosen colour on OK, none on Cancel.
  using ColorPreview = std::function<void(const QColor& color)>;
  using ColorDialogRunner =
      std::function<std::optional<QColor>(const QColor& initial, const ColorPreview& preview)>;
  using DragRunner = std::function<void(QDrag* drag)>;

  static TrackHeadSeams* instance();

  TrackHeadSeams();

  DragRunner run_drag;
  ColorDialogRunner run_color_dialog;
};

}  // namespace cantiva
