#pragma once

#include <QAbstractSlider>
#include <QPoint>
#include <QRect>

namespace cantiva {

// A thin, rounded, custom-painted scroll bar. When allowed, the two ends of its slider can be
// dragged to zoom: the bar then asks its owner to rescale by a ratio instead of scrolling.
class BaseScrollbar : public QAbstractSlider {
  Q_OBJECT

 public:
  // The grabbed end: the owner keeps the opposite edge of its view in place.
  enum UserScaleChangeAnchor : int { kFarEnd = 0, kStartEnd = 1 };
  Q_ENUM(UserScaleChangeAnchor)

  enum HoverZone : int { kZoneNone = 0, kZoneSlider = 1, kZoneStartEnd = 2, kZoneFarEnd = 3 };

  BaseScrollbar(QWidget* parent, Qt::Orientation orientation);

  QSize sizeHint() const override;

  void setUserCanChangeScale(bool can_change) { user_can_change_scale_ = can_change; }
  bool userCanChangeScale() const { return user_can_change_scale_; }
  void setCanOperator(bool can_operator) { can_operator_ = can_operator; }
  bool isCanOperator() const { return can_operator_; }
  // True while an end of the slider is being dragged.
  bool userChangingScale() const;

  double sliderLength() const;
  int sliderBegin() const;
  QRect sliderRect() const;
  // Pixels per value unit; 0 while there is nothing to scroll.
  double sliderPosBase() const;

 signals:
  void valueChangedByUser();
  void userAskChangeScaleBegin(BaseScrollbar::UserScaleChangeAnchor anchor);
  void userAskChangeScale(double ratio);
  void userAskChangeScaleEnd();

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void leaveEvent(QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

  int along() const;
  int thickness() const;

 private:
  int AlongOf(const QPoint& point) const;
  void UpdateHoverZone(const QPoint& point);
  void DragTo(const QPoint& point);

  bool user_can_change_scale_ = false;
  bool can_operator_ = false;
  int hover_zone_ = kZoneNone;
  QPoint press_point_;
  int value_at_press_ = 0;
  bool pressed_ = false;
  double slider_length_at_press_ = 0;
  int page_step_at_press_ = 0;
};

}  // namespace cantiva
