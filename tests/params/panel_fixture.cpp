/*
 * Builds the parameter panel stack over the piano roll and turns pattern ticks into canvas points
 * for the tests. The constructor opens the plain pattern and connects the controller to the stack,
 * so AddPanel asks the controller for a panel and then settles the event queue before looking it
 * up. Column and TickAt are the two directions of one mapping through the roll's scene, so a
 * canvas column is taken to be the roll viewport's column.
 */
#include "panel_fixture.h"

#include <QCoreApplication>
#include <QLayout>
#include <QTest>
#include <cmath>

#include "view/canvas/scaled_x_axis.h"

namespace cantiva::test {

PanelTest::PanelTest() {
  Open(track_, pattern_);
  area_ = new ParamsArea(state_, page_.get());
  QObject::connect(state_, &PianoState::SnAddNewParamsWidget, area_,
                   &ParamsArea::AddNewParamsPanel);
  QObject::connect(state_, &PianoState::SnRemoveParamsWidget, area_,
                   &ParamsArea::RemoveParamsWidget);
  area_->setFixedWidth(page_->width());
  area_->move(0, page_->height());
  area_->show();
}

ParamsWidget* PanelTest::AddPanel() {
  state_->AddParams();
  Settle();
  return Panel(0);
}

QWidget* PanelTest::Container(int index) const {
  QLayoutItem* item = area_->layout()->itemAt(index);
  return item ? item->widget() : nullptr;
}

ParamsWidget* PanelTest::Panel(int index) const {
  // The index must name an existing container, because the result is used without a null check.
  return Container(index)->findChild<ParamsWidget*>();
}

ParamsToolBar* PanelTest::Bar(int index) const {
  return Container(index)->findChild<ParamsToolBar*>();
}

int PanelTest::Column(int tick) const {
  const double scene_x = state_->scale_x()->TickToSceneX(kPatternPos + tick);
  return view_->mapFromScene(QPointF(scene_x, 0)).x();
}

int PanelTest::TickAt(int column) const {
  const double scene_x = view_->mapToScene(QPoint(column, 0)).x();
  return static_cast<int>(std::trunc(scene_x / state_->scale_x()->PixelsPerTick())) - kPatternPos;
}

void PanelTest::Stroke(RightWidget* canvas, const QList<QPoint>& points) {
  QTest::mousePress(canvas, Qt::LeftButton, Qt::NoModifier, points.front());
  for (qsizetype i = 1; i < points.size(); ++i) QTest::mouseMove(canvas, points.at(i));
  QTest::mouseRelease(canvas, Qt::LeftButton, Qt::NoModifier, points.back());
}

QPoint PanelTest::CanvasPoint(const RightWidget* canvas, int tick, double fraction) const {
  // The y axis points down: on a canvas of 100 px, fraction 0.7 gives y 30.
  return {Column(tick), static_cast<int>(std::lround((1 - fraction) * canvas->height()))};
}

void PanelTest::Settle() {
  // processEvents does not deliver deferred deletions by itself here, so they are sent explicitly
  // first.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  QCoreApplication::processEvents();
}

}  // namespace cantiva::test
