/*
 * Plays a left-button drag on the view's viewport, running the event loop between moves so that
 * timers and repaints get their turn.
 */
#include "hand_block_drag.h"

#include <QGraphicsView>
#include <QTest>
#include <algorithm>

#include "view/track/item/base_pattern_item.h"

namespace cantiva::test {

namespace {

constexpr int kDragPixels = 130;
constexpr int kDragSteps = 7;
constexpr int kStepMs = 20;

}  // namespace

void DragBlockAtAHandsPace(QGraphicsView* view, const BasePatternItem* block) {
  const QRectF box = block->boundingRect();
  // A block 40 wide is pressed at x = 20, its middle, and one 200 wide at x = 30.
  const QPoint from = view->mapFromScene(
      block->mapToScene(QPointF(std::min(box.width() / 2, 30.0), box.center().y())));
  QWidget* viewport = view->viewport();
  QTest::mousePress(viewport, Qt::LeftButton, Qt::NoModifier, from);
  for (int step = 1; step <= kDragSteps; ++step) {
    QTest::qWait(kStepMs);
    // Each offset is taken from the press point, giving 18, 37, 55 and so on up to 130, so
    // rounding does not add up.
    QTest::mouseMove(viewport, from + QPoint(kDragPixels * step / kDragSteps, 0));
  }
  QTest::qWait(kStepMs);
  QTest::mouseRelease(viewport, Qt::LeftButton, Qt::NoModifier, from + QPoint(kDragPixels, 0));
}

}  // namespace cantiva::test
