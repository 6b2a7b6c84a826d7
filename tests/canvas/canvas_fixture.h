#pragma once

#include <QList>
#include <QPoint>
#include <QPointF>
#include <QSize>
#include <memory>

#include "bridge_fixture.h"
#include "view/canvas/base_scrollbar.h"
#include "view/canvas/cv_graphics_scene.h"
#include "view/canvas/cv_graphics_widget.h"

namespace cantiva::test {

// A scene of a fixed height over the view's axis.
class TestCanvasScene : public CvGraphicsScene {
 public:
  TestCanvasScene(ScaledXAxis* axis, double height)
      : CvGraphicsScene(axis, nullptr), height_(height) {}
  using CvGraphicsScene::drawBackground;

 protected:
  double SceneRectHeightProvider() const override { return height_; }

 private:
  double height_;
};

// A canvas view standing in for the track view (beat grid) and the piano roll (cell grid): no
// frame, a scene of its own, plain custom bars, and a vertical zoom that records its deltas
// and takes the wheel when told to.
class TestCanvasView : public CvGraphicsWidget {
 public:
  TestCanvasView(bool beat_grid, double scene_height);
  ~TestCanvasView() override;

  bool UseBeatGrid() override { return beat_grid_; }
  bool ScaleYHandler(double delta, const QPointF& point) override;

  TestCanvasScene* grid_scene() const { return scene_.get(); }
  void set_takes_y_zoom(bool takes) { takes_y_zoom_ = takes; }
  const QList<double>& y_zoom_deltas() const { return y_zoom_deltas_; }

 private:
  bool beat_grid_;
  std::unique_ptr<TestCanvasScene> scene_;
  bool takes_y_zoom_ = true;
  QList<double> y_zoom_deltas_;
};

// The transport and the open song of BridgeTest (no engine) set up for the canvas: 120 BPM,
// 4/4, 100 bars, snapping on with eighth-note cells, the loop over bars 2 to 4 (1920 .. 7680).
class CanvasTest : public BridgeTest {
 protected:
  static constexpr int kBars = 100;
  static constexpr int kSongTicks = kBars * 1920;

  CanvasTest();

  // A shown view whose viewport is |viewport| big (the ruler lies above it).
  std::unique_ptr<TestCanvasView> MakeView(bool beat_grid, QSize viewport = {1000, 400},
                                           double scene_height = 1000);

  // A wheel event turned over |target| at |pos|.
  static bool SendWheel(QWidget* target, QPointF pos, QPoint angle,
                        Qt::KeyboardModifiers modifiers = Qt::NoModifier);
  // The tick under a viewport x of the view.
  static double TickAt(const TestCanvasView& view, double x);
};

}  // namespace cantiva::test
