#pragma once

#include <QPointF>
#include <QRect>

#include "view/canvas/base_scrollbar.h"

namespace cantiva {

class BaseScale;
class PianoState;

// A scroll bar of the piano roll: a scroll track between two arrows and, at its far end, a zoom
// control (zoom-out button, a knob in a groove, zoom-in button). The horizontal bar zooms the
// time axis, the vertical one the pitch axis; zooming keeps the tick or pitch at the viewport's
// centre in place. Rectangles are given for the horizontal bar; the vertical one exchanges x
// and y.
class ScaleScrollbar : public BaseScrollbar {
  Q_OBJECT

 public:
  enum DragState : int { kPressedElsewhere = 0, kThumb = 1, kKnob = 2, kIdle = 3 };
  static constexpr int kThickness = 16;
  static constexpr int kHintLength = 10;
  // The arrows take 20 px at the start, the zoom control 144 px at the far end.
  static constexpr int kTrackStart = 20;
  static constexpr int kTrackSpare = 164;
  static constexpr int kGrooveLength = 74;
  // The buttons change the factor by a tenth of its range.
  static constexpr int kButtonSteps = 10;

  ScaleScrollbar(PianoState* state, QWidget* parent, Qt::Orientation orientation);

  QSize sizeHint() const override;
  int drag_state() const { return drag_state_; }

  QRect SlideBackgroundRect() const;
  QRect SlideBarBackgroundRect() const;
  QRect SlideBarRect() const;
  QRect ZoomInBtnRect() const;
  QRect SlideControlRect() const;
  QRect SlideControlValidRect() const;
  QRect SlideControlBtnRect() const;
  QRect ZoomUpBtnRect() const;

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  // The bar's axis.
  BaseScale* Axis() const;
  int Last() const;
  int TrackLength() const;
  double Along(const QPointF& point) const;
  // A rectangle given from (left, top) to (right, bottom) of the horizontal bar.
  QRect Oriented(int left, int top, int right, int bottom) const;
  // The tick or pitch at the viewport's centre.
  double CentreAnchor() const;
  void SetFactorKeepingCentre(double factor);

  int drag_state_ = kIdle;
  PianoState* state_;
  QPointF press_point_;
  double factor_at_press_ = 0;
  int value_at_press_ = 0;
};

}  // namespace cantiva
