/*
 * Checks the conversion between seconds and scene x, and what the overlay with the playhead and
 * the last-play marker paints. Times pass through the tempo map to ticks and from there through
 * the axis to pixels. Painting is observed in two ways: render() into a RecordingPaintDevice lists
 * the shapes and lines drawn, and an event filter notes the regions that Qt has repainted.
 */
#include <gtest/gtest.h>

#include <QPaintEvent>

#include "canvas_fixture.h"
#include "recording_paint_device.h"
#include "view/canvas/canvas_time.h"
#include "view/canvas/scaled_x_axis.h"
#include "view/canvas/time_line_widget.h"

namespace cantiva::test {
namespace {

using TimeLineTest = CanvasTest;

TEST_F(TimeLineTest, SecondsAndSceneXConvertThroughTheTempoMap) {
  work().AddTempo(1920, 60.0f);
  const auto view = MakeView(false);
  ScaledXAxis* axis = view->scale_x();
  axis->set_scale_factor(2);
  // At 120 BPM a second is 960 ticks, at 60 BPM from tick 1920 on it is 480; factor 2 makes a tick
  // 0.2 px. So x 480 is tick 2400, or 2 s + 480 / 480 s = 3 s. x 191.98 is 959.9 ticks and counts
  // as 959.
  const struct {
    double scene_x, seconds;
  } to_seconds[] = {{192, 1.0}, {480, 3.0}, {191.98, 959 / 960.0}, {-96, -0.5}};
  for (const auto& c : to_seconds) {
    SCOPED_TRACE(c.scene_x);
    EXPECT_DOUBLE_EQ(SceneXToSeconds(axis, c.scene_x), c.seconds);
  }
  // In this direction 960.5 ticks become 961, which is x 192.2, and -0.9 ticks become 0.
  const struct {
    double seconds, scene_x;
  } to_x[] = {{3.0, 480}, {-0.5, -96}, {1.0 + 0.5 / 960, 192.2}, {-0.9 / 960, 0}};
  for (const auto& c : to_x) {
    SCOPED_TRACE(c.seconds);
    EXPECT_DOUBLE_EQ(SecondsToSceneX(axis, c.seconds), c.scene_x);
  }
}

// The playhead and the last-play marker as painted over a 300-px high overlay.
class PlayheadPaintTest : public CanvasTest {
 protected:
  std::unique_ptr<RecordingPaintDevice> Paint(const TestCanvasView& view) {
    auto device = std::make_unique<RecordingPaintDevice>(view.time_line()->size());
    view.time_line()->render(device.get());
    return device;
  }
};

TEST_F(PlayheadPaintTest, ThePlayheadIsDrawnAtThePlayTime) {
  const auto view = MakeView(false, {1000, 265});
  control_.set_cur_play_time(1.0);
  const auto painted = Paint(*view);
  const RecordingPaintDevice& device = *painted;
  ASSERT_FALSE(device.shapes().isEmpty());
  // One second is tick 960, x 96 at factor 1, and the head reaches 8 px to each side. It is the
  // last shape painted.
  const QRectF head = device.shapes().last().bounds;
  EXPECT_DOUBLE_EQ(head.left(), 88);
  EXPECT_DOUBLE_EQ(head.right(), 104);
  EXPECT_DOUBLE_EQ(head.top(), 18);
  EXPECT_DOUBLE_EQ(head.bottom(), 299);
  EXPECT_TRUE(device.lines().isEmpty());
}

TEST_F(PlayheadPaintTest, TheLastPlayMarkerShowsWhenAskedAndApartFromThePlayhead) {
  const auto view = MakeView(false, {1000, 265});
  const struct {
    bool last_play;
    double now, last;
    bool marker;
  } cases[] = {{true, 1.0, 0.5, true}, {false, 1.0, 0.5, false}, {true, 1.0, 0.996, false}};
  // 0.5 s is x 48. In the last case 0.996 s lies near x 95.6, less than a pixel from the playhead
  // at 96, so the marker is left out although it is asked for.
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.last_play << c.last);
    work().set_is_last_play(c.last_play);
    control_.set_cur_play_time(c.now);
    control_.set_last_play_time(c.last);
    const auto painted = Paint(*view);
    const RecordingPaintDevice& device = *painted;
    ASSERT_EQ(device.lines().size(), c.marker ? 1 : 0);
    if (!c.marker) continue;
    EXPECT_EQ(device.lines()[0].line, QLineF(48, 30, 48, 300));
    EXPECT_EQ(device.lines()[0].pen.color(), QColor(0xFF3A3A));
    EXPECT_EQ(device.lines()[0].pen.dashPattern(), QList<qreal>({5, 3}));
  }
}

// Keeps the region of every paint event of a widget.
class PaintRecorder : public QObject {
 public:
  QList<QRect> regions;
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint) {
      regions.append(static_cast<QPaintEvent*>(event)->region().boundingRect());
    }
    // False lets the event go on to the widget, which still paints.
    return false;
  }
};

TEST_F(PlayheadPaintTest, UpdatePosAreaRepaintsOnlyTheStripAroundThePlayhead) {
  const auto view = MakeView(false, {1000, 265});
  control_.set_cur_play_time(2.0);
  // Flushes the repaints queued so far, such as those for the new play time; otherwise the
  // recorder would mix them with the one that UpdatePosArea causes.
  QCoreApplication::processEvents();
  PaintRecorder recorder;
  view->time_line()->installEventFilter(&recorder);
  view->time_line()->UpdatePosArea();
  QCoreApplication::processEvents();
  ASSERT_FALSE(recorder.regions.isEmpty());
  // Two seconds is x 192; the strip runs 20 px to either side over the full height.
  EXPECT_EQ(recorder.regions.last(), QRect(172, 0, 40, 300));
}

}  // namespace
}  // namespace cantiva::test
