#pragma once

#include <QObject>
#include <QPixmap>
#include <QPointF>
#include <QRect>
#include <QRectF>
#include <memory>

#include "view/canvas/point_list.h"
#include "view/undo/command/anchor_points_interface.h"

class QGraphicsScene;
class QGraphicsSceneMouseEvent;
class QPainter;
class QUndoCommand;

namespace cantiva {

class AnchorCommand;
class PianoScaleYAxis;
class PianoState;
class ScaledXAxis;
class SingPattern;

// The anchor-point tool of the pitch mode: points placed over the roll, a smooth curve through
// them, and the two buttons that apply the curve to the pitch or drop the points. Each press
// is one undoable point edit; applying records the points and the written pitch together.
class AnchorLayer : public QObject, public AnchorPointsInterface {
  Q_OBJECT

 public:
  AnchorLayer(QObject* parent, PianoState* state, ScaledXAxis* scale_x, PianoScaleYAxis* scale_y);

  const PointList& nodes() const { return nodes_; }

  // Drops the points without applying them.
  void ResetState();
  // The points belong to that pattern from now on (to none when the song no longer holds it).
  void RestorePoints(const PatternID& pattern, const QList<QPointF>& points) override;
  void Paint(QPainter* painter, const QRectF& exposed);
  void MousePressEvent(QGraphicsSceneMouseEvent* event);
  void MouseMoveEvent(QGraphicsSceneMouseEvent* event);
  void MouseReleaseEvent(QGraphicsSceneMouseEvent* event);

  // The area around the points, 30 px beyond them on every side and at least 64 px wide; a
  // null rectangle without points.
  QRect GetAllNodesAreaRectExpanded() const;
  static QRect GetApplyButtonRect(const QRectF& area);
  static QRect GetCancelButtonRect(const QRectF& area);
  static bool ApplyButtonHovered(const QPointF& point, const QRect& area);
  static bool CancelButtonHovered(const QPointF& point, const QRect& area);
  static bool DetectAnyButtonHovered(const QPointF& point, const QRect& area);
  // The first point within 5 px of `point` on both axes, or null.
  std::shared_ptr<QPointF> DetectAnySmoothNodeHovered(const QPointF& point) const;
  // Writes the curve into the pitch of the pattern the points were placed on (also when the
  // roll shows another by now) and drops the points.
  void ApplyEditedLine();

 private:
  double PixelX(const QPointF& node) const;
  // Takes the node out of the list, gives it the position and puts it back in order.
  void MoveNode(const std::shared_ptr<QPointF>& node, const QPointF& position);
  void DropAllNodes();
  // The edit from `before` to the points now, under `parent` when one is given.
  AnchorCommand* NewEdit(const PointList& before, QUndoCommand* parent = nullptr) const;
  void SetViewportCursor(Qt::CursorShape shape) const;
  void UpdateScene() const;

  PianoState* state_;
  ScaledXAxis* scale_x_;
  PianoScaleYAxis* scale_y_;
  QGraphicsScene* scene_;
  QPixmap cancel_icon_;
  QPixmap apply_icon_;
  PointList nodes_;
  PointList press_snapshot_;
  std::shared_ptr<QPointF> selected_;
  // The pattern the points were placed on.
  std::shared_ptr<const SingPattern> pattern_;
  bool pressed_ = false;
  bool applied_ = false;
};

}  // namespace cantiva
