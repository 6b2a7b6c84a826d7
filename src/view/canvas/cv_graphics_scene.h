#pragma once

#include <QGraphicsScene>

namespace cantiva {

class ScaledXAxis;

// The scene of both editors: as wide as the song at the x axis's factor (plus a left padding
// before tick 0), as high as the derived scene says, with the bar, beat and grid lines painted
// under every item. It follows every factor change of the axis.
class CvGraphicsScene : public QGraphicsScene {
  Q_OBJECT

 public:
  CvGraphicsScene(ScaledXAxis* axis, QObject* parent);

  ScaledXAxis* scale_x() const { return axis_; }
  int left_padding() const { return left_padding_; }
  // Taken into account at the next SyncSceneRect.
  void set_left_padding(int padding) { left_padding_ = padding; }

 public slots:
  void SyncSceneRect();

 protected:
  // Hooks for the derived scenes; each only runs the toolkit's handling.
  void mousePressEvent(QGraphicsSceneMouseEvent* event) override;
  void mouseMoveEvent(QGraphicsSceneMouseEvent* event) override;
  void mouseReleaseEvent(QGraphicsSceneMouseEvent* event) override;
  // The grid; derived scenes call it after their row backgrounds.
  void drawBackground(QPainter* painter, const QRectF& exposed) override;

  virtual double SceneRectHeightProvider() const = 0;

 private:
  ScaledXAxis* axis_;
  int left_padding_ = 0;
};

}  // namespace cantiva
