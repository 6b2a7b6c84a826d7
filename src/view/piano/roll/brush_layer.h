#pragma once

#include <QObject>
#include <QPointF>
#include <QRectF>

class QGraphicsSceneMouseEvent;
class QPainter;

namespace cantiva {

class PianoState;

// The fixed brush of the pitch mode: a dragged range whose unset pitch ticks take the
// synthesized pitch. A refill that sets any tick is one curve edit of the history, and the
// fragments it touched are sung again, as after a pen stroke.
class BrushLayer : public QObject {
  Q_OBJECT

 public:
  BrushLayer(QObject* parent, PianoState* state);

  void Paint(QPainter* painter, const QRectF& exposed);
  void MousePressEvent(QGraphicsSceneMouseEvent* event);
  void MouseMoveEvent(QGraphicsSceneMouseEvent* event);
  void MouseReleaseEvent(QGraphicsSceneMouseEvent* event);

 private:
  void UpdateScene() const;

  PianoState* state_;
  QPointF press_point_;
  QPointF current_point_;
  bool active_ = false;
};

}  // namespace cantiva
