#include <gtest/gtest.h>

#include <QImage>

#include "panel_fixture.h"
#include "song_builder.h"
#include "view/piano/params/curve_values.h"

namespace cantiva::test {
namespace {

class CanvasPaintTest : public PanelTest {
 protected:
  CanvasPaintTest() {
    AddPanel();
    canvas_ = Canvas(0);
  }

  // The canvas drawn on its own, over black.
  QImage Picture() const {
    QImage image(canvas_->size(), QImage::Format_ARGB32);
    image.fill(Qt::black);
    canvas_->render(&image, QPoint(), QRegion(), QWidget::RenderFlags());
    return image;
  }

  RightWidget* canvas_;
};

TEST_F(CanvasPaintTest, UneditedVolumeLiesOnTheMiddleWithoutAMidLine) {
  // The pattern starts 200 columns into the canvas.
  view_->AlignTickToX(kPatternPos, 200);
  const int start = Column(0);
  ASSERT_GT(start, 150);
  Bar(0)->SetEditParamType(CurveType::kVolume);
  const QImage volume = Picture();
  // Both lines run from the pattern's first column to the canvas's right edge.
  for (int i = 0; i < canvas_->width() - start; ++i) {
    ASSERT_FLOAT_EQ(canvas_->reference_columns().at(i), 50) << i;
    ASSERT_FLOAT_EQ(canvas_->edit_columns().at(i), 50) << i;
  }
  // Left of the pattern only the mid line would show on the middle row.
  EXPECT_EQ(volume.pixel(start / 2, 49), qRgb(0, 0, 0));
  Bar(0)->SetEditParamType(CurveType::kPower);
  EXPECT_NE(Picture().pixel(start / 2, 49), qRgb(0, 0, 0));
}

TEST_F(CanvasPaintTest, PowerHalfAndTheEditedVolumeMapOntoTheMiddle) {
  for (int tick = 0; tick <= kPatternDur; ++tick) {
    pattern_->GetCurve(CurveType::kPower)[tick] = 0.5f;
  }
  Picture();
  const int i = Column(960) - std::max(0, Column(0));
  EXPECT_FLOAT_EQ(canvas_->edit_columns().at(i), 50);
  EXPECT_FLOAT_EQ(canvas_->preview_columns().at(i), 50);  // unedited volume: neutral 1.0
}

TEST_F(CanvasPaintTest, WithoutAPatternOnlyTheLinesAreDrawn) {
  Open(nullptr, nullptr);
  const QImage picture = Picture();
  EXPECT_TRUE(canvas_->edit_columns().isEmpty());
  EXPECT_NE(picture.pixel(5, 49), qRgb(0, 0, 0));
}

TEST_F(CanvasPaintTest, ANoteStartLineRunsTheWholeHeightAndTwoStartsInOneColumnShowStronger) {
  pattern_->AddNote(MakeNote({480, 240, 60}));
  pattern_->AddNote(MakeNote({1440, 240, 60}));
  pattern_->AddNote(MakeNote({1440, 120, 62}));
  view_->AlignTickToX(kPatternPos, 200);
  const QImage picture = Picture();
  const int single = Column(480);
  const int twice = Column(1440);
  ASSERT_LT(twice + 3, canvas_->width());
  // The track's orange tints the lines' columns more than their neighbours, on every row.
  const auto orange = [&](int x, int y) {
    return qRed(picture.pixel(x, y)) - qGreen(picture.pixel(x, y));
  };
  for (int y : {0, canvas_->height() / 3, canvas_->height() - 1}) {
    SCOPED_TRACE(y);
    EXPECT_GT(orange(single, y), orange(single + 3, y));
    EXPECT_GT(orange(twice, y), orange(single, y));
  }
}

}  // namespace
}  // namespace cantiva::test
