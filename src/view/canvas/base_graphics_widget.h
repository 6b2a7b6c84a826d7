#pragma once

#include <QGraphicsView>
#include <QPointF>

namespace cantiva {

class BaseScrollbar;
class UiTimer;

// A graphics view with thin custom scroll bars inside its frame in place of the toolkit's, a
// middle-button pan, edge auto-scroll while a left-button drag is held near the viewport's
// edges, and a slower horizontal wheel while Shift is held.
class BaseGraphicsWidget : public QGraphicsView {
 public:
  enum AutoScrollDirection : int { kNone = 0, kUp = 1, kLeft = 2, kRight = 3, kDown = 4 };

  // Auto-scroll steps every 16 ms at a speed of (distance beyond the edge) / 300 single steps,
  // at least 0.02; the zones are the 10 px next to each edge.
  static constexpr int kAutoScrollIntervalMs = 16;
  static constexpr double kMinScrollSpeed = 0.02;
  static constexpr double kScrollSpeedDistance = 300;
  static constexpr int kAutoScrollZone = 9;
  // Shift slows the horizontal wheel to a sixteenth.
  static constexpr int kShiftWheelDivisor = 16;

  explicit BaseGraphicsWidget(QWidget* parent);

  // Installs a custom bar (a child of this view): its value drives the view's own bar of the
  // same orientation, and the own bars' changes are copied back into it.
  void set_hor_bar(BaseScrollbar* bar);
  void set_ver_bar(BaseScrollbar* bar);
  BaseScrollbar* hor_bar() const { return hor_bar_; }
  BaseScrollbar* ver_bar() const { return ver_bar_; }

  // Drops the cached background and copies range, value, page step and single step of the
  // view's own bars into the custom ones, then places them.
  void SyncScrollBars();
  void ResizeScrollBars();
  // Runs the resize handling again at the current size, after a change elsewhere.
  void TryResize();
  // One step of edge auto-scroll.
  void DoAutoScroll();

  int auto_scroll_direction() const { return auto_scroll_direction_; }
  double scroll_speed() const { return scroll_speed_; }

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  // Extra space kept free under the horizontal bar.
  virtual int ScrollbarBottomMargin() const { return 0; }

 private:
  void InstallBar(BaseScrollbar* bar, QScrollBar* own);
  void PanBy(const QPointF& view_point);
  void UpdateAutoScroll(const QPoint& view_point);
  void EndPointerGesture();

  int auto_scroll_direction_ = kNone;
  UiTimer* auto_scroll_timer_;
  double min_scroll_speed_ = kMinScrollSpeed;
  double scroll_speed_ = kMinScrollSpeed;
  BaseScrollbar* ver_bar_ = nullptr;
  BaseScrollbar* hor_bar_ = nullptr;
  bool middle_pan_ = false;
  bool pressed_ = false;
  int press_button_ = Qt::NoButton;
  QPointF press_scene_point_;
  QPointF press_view_point_;
  int hor_value_at_press_ = 0;
  int ver_value_at_press_ = 0;
};

}  // namespace cantiva
