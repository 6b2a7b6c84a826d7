/*
 * Builds the song state and the shown view that the canvas tests start from, and turns wheel input
 * and viewport positions into calls on that view. The song is set up in the constructor, so a test
 * can still change it before it calls MakeView.
 */
#include "canvas_fixture.h"

#include <QApplication>
#include <QTest>
#include <QWheelEvent>

#include "view/canvas/scaled_x_axis.h"
#include "view/canvas/time_scale_widget.h"

namespace cantiva::test {

TestCanvasView::TestCanvasView(bool beat_grid, double scene_height)
    : CvGraphicsWidget(nullptr), beat_grid_(beat_grid) {
  setFrameShape(QFrame::NoFrame);
  scene_ = std::make_unique<TestCanvasScene>(scale_x(), scene_height);
  setScene(scene_.get());
  set_hor_bar(new BaseScrollbar(this, Qt::Horizontal));
  set_ver_bar(new BaseScrollbar(this, Qt::Vertical));
}

// The scene_ member is destroyed before the base view, so the view lets go of the scene first.
TestCanvasView::~TestCanvasView() { setScene(nullptr); }

bool TestCanvasView::ScaleYHandler(double delta, const QPointF&) {
  y_zoom_deltas_.append(delta);
  return takes_y_zoom_;
}

CanvasTest::CanvasTest() {
  work().set_duration(kSongTicks);
  work().set_is_adsorb(true);
  work().set_piano_cells(8);
  work().set_triplets(false);
  work().set_loop_start(1920);
  work().set_loop_end(7680);
  work().set_is_loop(false);
}

std::unique_ptr<TestCanvasView> CanvasTest::MakeView(bool beat_grid, QSize viewport,
                                                     double scene_height) {
  auto view = std::make_unique<TestCanvasView>(beat_grid, scene_height);
  // The ruler takes its height from the widget, so it is added to leave the viewport at the asked
  // size.
  view->resize(viewport.width(), viewport.height() + view->time_scale()->height());
  view->show();
  EXPECT_TRUE(QTest::qWaitForWindowExposed(view.get()));
  // Only now, with the window laid out, is the viewport width known on which the lower zoom limit
  // depends.
  view->scale_x()->set_scale_factor(1.0);
  return view;
}

bool CanvasTest::SendWheel(QWidget* target, QPointF pos, QPoint angle,
                           Qt::KeyboardModifiers modifiers) {
  QWheelEvent event(pos, target->mapToGlobal(pos), QPoint(), angle, Qt::NoButton, modifiers,
                    Qt::NoScrollPhase, false);
  // Delivered synchronously, so the accepted flag is final when it is read below.
  QApplication::sendEvent(target, &event);
  return event.isAccepted();
}

double CanvasTest::TickAt(const TestCanvasView& view, double x) {
  return view.scale_x()->SceneXToTick(view.mapToSceneForX(x));
}

}  // namespace cantiva::test
