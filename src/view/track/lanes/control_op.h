#pragma once

#include <QList>
#include <QObject>
#include <QRect>
#include <QString>
#include <Qt>

class QGraphicsSceneMouseEvent;
class QPainter;
class QPointF;
class QRectF;
class QWidget;

namespace cantiva {

class ScaledXAxis;
class TrackScaleYAxis;
class LaneHost;

// One strip of the song lanes above the track rows: it paints itself into the track scene's
// foreground and handles the mouse events the scene forwards to it. Moves and releases come
// for every position, so a lane tests positions itself. The lane's vertical extent is set by
// the lanes' dispatcher; entries are hit-tested against the rectangles of the last paint.
class ControlOp : public QObject {
  Q_OBJECT

 public:
  // What the mouse is over.
  enum CurType : int { kLabel = 0, kEntry = 1, kNothing = 2 };

  ControlOp(LaneHost* host, QObject* parent);

  virtual void Paint(QPainter* painter, const QRectF& exposed) = 0;
  virtual void Down(QGraphicsSceneMouseEvent* event) = 0;
  virtual void Move(QGraphicsSceneMouseEvent* event) = 0;
  virtual void Up(QGraphicsSceneMouseEvent* event) = 0;
  virtual void DoubleClick(QGraphicsSceneMouseEvent* event) = 0;

  int top() const { return top_; }
  void set_top(int top) { top_ = top; }
  int bottom() const { return bottom_; }
  void set_bottom(int bottom) { bottom_ = bottom; }
  void set_op_area(int top, int bottom);
  int height() const { return bottom_ - top_; }

  int cur_type() const { return cur_type_; }
  int cur_index() const { return cur_index_; }
  bool is_dragging() const { return is_dragging_; }
  const QList<QRect>& item_rects() const { return item_rects_; }
  int move_target() const { return move_target_; }

  // The drag hint's two lines for a tick of the open song: minutes within the hour, seconds
  // and milliseconds ("02:03:500"), then the bar from 1 and the beat from 0 ("5 | 2").
  QString GetMoveHint(int tick) const;

 protected:
  double PixelsPerTick() const;
  // The whole ticks before a scene x.
  int SceneXToTick(double scene_x) const;
  // Strictly between the lane's top and bottom.
  bool InLane(double scene_y) const { return top_ < scene_y && scene_y < bottom_; }
  // The first hit rectangle holding the point (within its rows), -1 for none.
  int HitRect(const QPointF& scene_pos) const;
  // The hint box below the lane, centred on xt, in the painter's current font.
  void DrawMoveHint(QPainter* painter, double xt, int tick) const;

  QWidget* Viewport() const;
  void RepaintViewport() const;
  void SetViewportCursor(Qt::CursorShape shape) const;
  // Ends a gesture: no target, no drag, the viewport's own cursor.
  void EndDrag();

  int cur_type_ = kNothing;
  LaneHost* host_;
  TrackScaleYAxis* scale_y_;
  ScaledXAxis* scale_x_;
  int top_ = 0;
  int bottom_ = 0;
  int cur_index_ = -1;
  QList<QRect> item_rects_;
  bool is_dragging_ = false;
  double press_x_ = -1.0;
  int press_pos_ = -1;
  // Where the running drag would put the entry, -1 for none: a tick, or a bar index in the
  // lanes keyed by bars.
  int move_target_ = -1;
};

}  // namespace cantiva
