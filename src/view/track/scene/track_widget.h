#pragma once

#include "view/canvas/base_scrollbar.h"
#include "view/canvas/cv_graphics_widget.h"

namespace cantiva {

class TrackScaleYAxis;
class TrackScene;
class TrackState;

// The track view: a time-axis canvas over the track scene with its own row axis. Its custom
// scroll bars mirror the view's, dragging an end of the horizontal bar zooms time about the
// other end, mouse input waits for the transport to allow editing, and its focus tells the
// clipboard that paste and the other edit operations target pattern blocks.
class TrackWidget : public CvGraphicsWidget {
  Q_OBJECT

 public:
  // The row axis's base row height.
  static constexpr double kRowHeight = 76;

  TrackWidget(TrackState* state, QWidget* parent);
  ~TrackWidget() override;

  TrackState* state() const { return state_; }
  TrackScaleYAxis* scale_y() const { return scale_y_; }
  TrackScene* track_scene() const { return scene_; }

  void InitSn();
  bool UseBeatGrid() override { return true; }
  bool ScaleYHandler(double delta, const QPointF& view_point) override;

 public slots:
  void SyncScroll() override;

 protected:
  // The overview strip sits in the band below the viewport rather than above it.
  int ScrollbarBottomMargin() const override { return -viewportMargins().bottom(); }
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;

 private:
  void BeginBarZoom(BaseScrollbar::UserScaleChangeAnchor anchor);
  void BarZoom(double ratio);
  static bool CanOperate();

  TrackState* state_;
  TrackScaleYAxis* scale_y_ = nullptr;
  TrackScene* scene_ = nullptr;
  double zoom_start_factor_ = 1.0;
  int zoom_anchor_tick_ = 0;
  int zoom_anchor_x_ = 0;
};

}  // namespace cantiva
