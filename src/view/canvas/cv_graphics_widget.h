#pragma once

#include "view/canvas/base_graphics_widget.h"

class QNativeGestureEvent;

namespace cantiva {

class ScaledXAxis;
class TimeLineWidget;
class TimeScaleWidget;
class UiTimer;

// The time-axis canvas that the track view and the piano roll derive from: the x axis (scene
// x = tick * 0.1 * factor), the ruler above the viewport and the playhead overlay over both.
// Ctrl+wheel and the pinch zoom time around the pointer, Alt+wheel goes to the derived view's
// vertical zoom, a plain wheel scrolls and pauses the playhead follow, and a click on empty
// canvas seeks the transport.
class CvGraphicsWidget : public BaseGraphicsWidget {
  Q_OBJECT

 public:
  // A plain wheel during playback pauses the follow this long.
  static constexpr int kFollowPauseMs = 1800;

  explicit CvGraphicsWidget(QWidget* parent);

  ScaledXAxis* scale_x() const { return scale_x_; }
  TimeScaleWidget* time_scale() const { return time_scale_; }
  TimeLineWidget* time_line() const { return time_line_; }

  // True when the grid and snapping step is one beat (the track view), false when it is one
  // grid cell (the piano roll); also selects the largest x zoom.
  virtual bool UseBeatGrid() = 0;
  // Called after every horizontal re-anchoring; repaints the playhead overlay.
  virtual void SyncScroll();
  // Called on every transport position change: repaints the overlay and runs the follow.
  virtual void PlayPositionChanged();
  // Vertical zoom by a wheel delta at a viewport point; true when it took the wheel.
  virtual bool ScaleYHandler(double delta, const QPointF& view_point) = 0;

  // Zooms time by a wheel delta, keeping the tick under the viewport point in place.
  bool ScaleXHandler(double delta, const QPointF& view_point);
  // The pinch zoom around the viewport centre; true only for the zoom gesture.
  bool NativeGestureEvent(QNativeGestureEvent* event);
  // Scrolls so that the tick lands at the viewport x.
  void AlignTickToX(int tick, int x);

  double mapFromSceneForX(double scene_x) const;
  double mapFromSceneForY(double scene_y) const;
  double mapToSceneForX(double view_x) const;
  double mapToSceneForY(double view_y) const;

  void set_need_seek(bool need_seek) { need_seek_ = need_seek; }
  bool need_seek() const { return need_seek_; }
  void set_view_scroll(bool view_scroll) { view_scroll_ = view_scroll; }
  bool open_view_scroll() const { return view_scroll_; }

  // Stops the follow; during playback it comes back after kFollowPauseMs.
  void PauseViewScroll();
  // While following during playback, jumps so that the playhead re-enters at the left edge
  // once it has left the viewport.
  void CheckViewScroll();

  // Derived views call these from their own overrides.
  bool event(QEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  // Moves the view's own horizontal bar so that the tick sits at the viewport x.
  void Reanchor(double tick, int view_x);
  bool ClickSeeks(const QMouseEvent& event) const;
  void RepaintGrid();

  ScaledXAxis* scale_x_;
  TimeScaleWidget* time_scale_;
  TimeLineWidget* time_line_;
  bool view_scroll_ = true;
  UiTimer* view_scroll_timer_;
  bool need_seek_ = true;
};

}  // namespace cantiva
