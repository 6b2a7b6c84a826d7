// The ruler's bar numbers at every zoom, as they are painted.
#include <gtest/gtest.h>

#include <QFontMetricsF>
#include <QList>
#include <QRectF>
#include <algorithm>

#include "canvas_fixture.h"
#include "recording_paint_device.h"
#include "view/canvas/scaled_x_axis.h"
#include "view/canvas/time_scale_widget.h"
#include "view/common/theme/canvas_theme.h"

namespace cantiva::test {
namespace {

struct Label {
  int bar;
  QRectF rect;
};

class RulerLabelsTest : public CanvasTest {
 protected:
  RulerLabelsTest() : view_(MakeView(true)), ruler_(view_->time_scale()) {}

  // The numbers the ruler paints, left to right, each with the box its text covers.
  QList<Label> PaintedLabels() const {
    RecordingPaintDevice device(ruler_->size());
    ruler_->render(&device);
    const QFontMetricsF metrics(ruler_->LabelFont(), ruler_);
    QList<Label> labels;
    for (const auto& text : device.texts()) {
      const QRectF box(text.origin.x(), text.origin.y() - metrics.ascent(),
                       metrics.horizontalAdvance(text.text), metrics.height());
      labels.append({text.text.toInt(), box});
    }
    std::sort(labels.begin(), labels.end(),
              [](const Label& a, const Label& b) { return a.rect.left() < b.rect.left(); });
    return labels;
  }

  double LongestNumberWidth() {
    const QString last = QString::number(work().GetBarIndexByTick(work().duration()));
    return QFontMetricsF(ruler_->LabelFont(), ruler_).horizontalAdvance(last);
  }

  std::unique_ptr<TestCanvasView> view_;
  TimeScaleWidget* ruler_;
};

TEST_F(RulerLabelsTest, AtEveryZoomTheNumberedBarsAreEvenlySpacedAndNeverOverlap) {
  const struct {
    int bars;
    double factor;
  } cases[] = {{100, 1},     {100, 0.3},   {100, 0.1},   {100, 0.05},   {1000, 0.2},
               {1000, 0.05}, {1000, 0.02}, {1000, 0.01}, {1000, 0.005}, {1000, 0.001}};
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.bars << " bars at factor " << c.factor);
    work().set_duration(c.bars * 1920);
    view_->scale_x()->set_scale_factor(c.factor);
    const QList<Label> labels = PaintedLabels();
    ASSERT_GE(labels.size(), 2);
    EXPECT_EQ(labels.first().bar, 1);
    const int step = labels[1].bar - labels[0].bar;
    // 1, 2, 4, 8, ... bars apart.
    EXPECT_GT(step, 0);
    EXPECT_EQ(step & (step - 1), 0) << step;
    for (qsizetype i = 1; i < labels.size(); ++i) {
      SCOPED_TRACE(labels[i].bar);
      EXPECT_EQ(labels[i].bar - labels[i - 1].bar, step);
      EXPECT_LE(labels[i - 1].rect.right(), labels[i].rect.left());
      // No sparser than it takes: half the spacing (numbers stand on whole pixels) would not
      // hold the song's longest number.
      if (step > 1) {
        EXPECT_LT((labels[i].rect.left() - labels[i - 1].rect.left() - 1) / 2,
                  LongestNumberWidth() + theme::canvas::kBarNumberGap);
      }
    }
  }
}

// Numbers are spaced for the narrowest bar of the song, so a run of short bars never crowds
// them, wherever the view stands.
TEST_F(RulerLabelsTest, NumbersNeverOverlapInASongMixingTimeSignatures) {
  // 16 bars of 4/4, 128 of 2/4, 32 of 7/8, then 4/4 again.
  ASSERT_TRUE(work().AddBeat(16, 2, 4));
  ASSERT_TRUE(work().AddBeat(144, 7, 8));
  ASSERT_TRUE(work().AddBeat(176, 4, 4));
  work().set_duration(work().GetTickByBarIndex(192));
  constexpr double kZoomOutStep = 0.8;
  const double widest_view = view_->scale_x()->MinScaleFactor();
  for (double factor = 1; factor >= widest_view; factor *= kZoomOutStep) {
    view_->scale_x()->set_scale_factor(factor);
    const int view_ticks =
        static_cast<int>(view_->viewport()->width() / view_->scale_x()->PixelsPerTick());
    for (int left = 0; left < work().duration(); left += view_ticks) {
      SCOPED_TRACE(::testing::Message() << "factor " << factor << " from tick " << left);
      view_->AlignTickToX(left, 0);
      const QList<Label> labels = PaintedLabels();
      ASSERT_FALSE(labels.isEmpty());
      for (qsizetype i = 1; i < labels.size(); ++i) {
        EXPECT_LE(labels[i - 1].rect.right(), labels[i].rect.left())
            << labels[i - 1].bar << " and " << labels[i].bar;
      }
    }
  }
}

TEST_F(RulerLabelsTest, WhereABarHoldsItsNumberEveryBarIsNumbered) {
  view_->scale_x()->set_scale_factor(1);
  QList<int> bars;
  for (const Label& label : PaintedLabels()) bars.append(label.bar);
  ASSERT_GE(bars.size(), 5);
  for (qsizetype i = 0; i < bars.size(); ++i) EXPECT_EQ(bars[i], i + 1);
}

}  // namespace
}  // namespace cantiva::test
