/*
 * Sizes the scene to the open song and paints its grid behind the items. A factor change of the
 * axis runs SyncSceneRect, which takes the width from the song length and the height from the
 * derived scene. Painting asks GridLines for the lines of the exposed strip only and sorts them
 * into a solid and a dashed batch. Both steps look up the song afresh and cope with none being
 * open.
 */
#include "view/canvas/cv_graphics_scene.h"

#include <QGraphicsView>
#include <QLineF>
#include <QPainter>
#include <algorithm>

#include "view/canvas/current_work.h"
#include "view/canvas/cv_graphics_widget.h"
#include "view/canvas/grid_lines.h"
#include "view/canvas/grid_pens.h"
#include "view/canvas/scaled_x_axis.h"

namespace cantiva {

CvGraphicsScene::CvGraphicsScene(ScaledXAxis* axis, QObject* parent)
    : QGraphicsScene(parent), axis_(axis) {
  // Only connected here, not called: the height comes from a pure virtual method that the derived
  // scene implements, which is out of reach until this constructor has finished.
  connect(axis_, &BaseScale::ScaleChanged, this, &CvGraphicsScene::SyncSceneRect);
  // Items are few and move often: an index costs more than it saves.
  setItemIndexMethod(QGraphicsScene::NoIndex);
}

void CvGraphicsScene::SyncSceneRect() {
  const std::shared_ptr<const Work> work = canvas::CurrentWork();
  const int duration = work ? work->duration() : 0;
  setSceneRect(-left_padding_, 0, axis_->TickToSceneX(duration), SceneRectHeightProvider());
}

void CvGraphicsScene::mousePressEvent(QGraphicsSceneMouseEvent* event) {
  QGraphicsScene::mousePressEvent(event);
}

void CvGraphicsScene::mouseMoveEvent(QGraphicsSceneMouseEvent* event) {
  QGraphicsScene::mouseMoveEvent(event);
}

void CvGraphicsScene::mouseReleaseEvent(QGraphicsSceneMouseEvent* event) {
  QGraphicsScene::mouseReleaseEvent(event);
}

void CvGraphicsScene::drawBackground(QPainter* painter, const QRectF& exposed) {
  QGraphicsScene::drawBackground(painter, exposed);
  const std::shared_ptr<const Work> work = canvas::CurrentWork();
  if (!work) return;
  const QRectF scene_rect = sceneRect();
  // Lines run as far as the tallest of scene, exposed area and first view, so a scene shorter than
  // its view still shows its grid down to the bottom edge.
  double length = std::max(scene_rect.height(), exposed.height());
  if (const QList<QGraphicsView*> shown = views(); !shown.isEmpty()) {
    length = std::max(length, static_cast<double>(shown.first()->height()));
  }
  const double top = scene_rect.top();
  const double px = axis_->PixelsPerTick();
  QList<QLineF> solid;
  QList<QLineF> cells;
  // The exposed edges are scene pixels, so dividing by px gives ticks: at 0.1 px per tick, x 192
  // is tick 1920. Multiplying by px below goes back the same way.
  for (const canvas::GridLine& line : canvas::GridLines(*work, axis_->view()->UseBeatGrid(), px,
                                                        static_cast<int>(exposed.left() / px),
                                                        static_cast<int>(exposed.right() / px))) {
    const double x = line.tick * px;
    (line.kind == canvas::GridLineKind::kCell ? cells : solid)
        .append(QLineF(x, top, x, top + length));
  }
  // The pen and opacity set here must not leak into what is painted next with the same painter.
  painter->save();
  painter->setOpacity(1);
  painter->setPen(canvas::SolidGridPen());
  painter->drawLines(solid);
  painter->setPen(canvas::CellGridPen());
  painter->drawLines(cells);
  painter->restore();
}

}  // namespace cantiva
