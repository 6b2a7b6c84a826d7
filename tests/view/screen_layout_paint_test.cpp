/*
 * Checks three view helpers by their numbers: where ScreenUtil places popups on the current
 * window, how CardLayout fans and measures its items, and what PaintUtils leaves in an image and
 * in the painter. Windows are not shown, since their geometry can be set and read without that.
 * Expected positions and sizes are worked out by hand from small values.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <QPainter>
#include <QWidget>
#include <QWidgetItem>
#include <memory>

#include "util/scoped_instance_override.h"
#include "view/common/util/card_layout.h"
#include "view/common/util/paint_utils.h"
#include "view/common/util/screen_util.h"

namespace cantiva {
namespace {

class ScreenUtilTest : public ::testing::Test {
 protected:
  // Built before the override that points to it, and destroyed after it.
  ScreenUtil screen_;
  ScopedInstanceOverride<ScreenUtil> scoped_{&screen_};
};

TEST_F(ScreenUtilTest, PlacesPopupsOnTheCurrentWindowWithIntegerHalvesAndQuarters) {
  QWidget window;
  window.move(100, 50);
  window.resize(800, 601);
  screen_.setCurShowWidget(&window);
  // Across, 100 + 400 - 100 = 400. Down, the odd height 601 is cut to 300 for its half and 150 for
  // its quarter: 50 + 300 + 150 - 20 = 480.
  EXPECT_EQ(screen_.GetBottomCenterPos(200, 40), QPoint(400, 480));
  // The middle of the window less half the popup: 100 + 400 - 75 = 425 and 50 + 300 - 75 = 275.
  EXPECT_EQ(screen_.GetCenterPos(150, 150), QPoint(425, 275));
}

TEST_F(ScreenUtilTest, WithoutAWindowBothPlacementsAreTheOrigin) {
  EXPECT_EQ(screen_.GetBottomCenterPos(200, 40), QPoint(0, 0));
  EXPECT_EQ(screen_.GetCenterPos(150, 150), QPoint(0, 0));
  {
    // Destroyed at the end of this block while still registered. The helper must then report no
    // window instead of keeping a dangling pointer.
    QWidget gone;
    gone.move(100, 50);
    screen_.setCurShowWidget(&gone);
  }
  EXPECT_EQ(screen_.getCurShowWidget(), nullptr);
  EXPECT_EQ(screen_.GetCenterPos(150, 150), QPoint(0, 0));
}

TEST_F(ScreenUtilTest, PressedKeyIsKeptUntilReset) {
  EXPECT_EQ(screen_.CurrentPressedKey(), Qt::Key_unknown);
  screen_.SetCurrentPressedKey(Qt::Key_Shift);
  EXPECT_EQ(screen_.CurrentPressedKey(), Qt::Key_Shift);
  screen_.ResetCurrentPressedKey();
  EXPECT_EQ(screen_.CurrentPressedKey(), Qt::Key_unknown);
}

TEST(ScreenShotTest, SavesThePartOfTheWidget) {
  QWidget widget;
  widget.resize(40, 30);
  const QString path = QDir::tempPath() + "/shot.png";
  EXPECT_TRUE(ScreenUtil::ShootApplicationScreen(&widget, path, QRect(0, 0, 20, 10)));
  EXPECT_EQ(QImage(path).size(), QSize(20, 10));
}

// A widget with a fixed size hint, for the layout's arithmetic.
class SizedItem : public QWidgetItem {
 public:
  SizedItem(QWidget* widget, QSize hint) : QWidgetItem(widget), hint_(hint) {}
  QSize sizeHint() const override { return hint_; }
  // Half the hint, so that tests can tell which of the two sizes the layout used.
  QSize minimumSize() const override { return hint_ / 2; }

 private:
  QSize hint_;
};

TEST(CardLayoutTest, FansItsItemsBySpacing) {
  QWidget host;
  auto* layout = new CardLayout(&host);
  layout->setSpacing(10);
  for (int i = 0; i < 3; ++i) layout->addItem(new QWidgetItem(new QWidget(&host)));
  layout->setGeometry(QRect(0, 0, 300, 200));
  for (int i = 0; i < 3; ++i) {
    // Two gaps of 10 separate three cards, so each is 300 - 20 = 280 wide and 200 - 20 = 180 high.
    // The last card starts at 20 and ends exactly at the edge of the area.
    EXPECT_EQ(layout->itemAt(i)->geometry(), QRect(i * 10, i * 10, 280, 180)) << i;
  }
}

TEST(CardLayoutTest, SizeHintCoversTheItemsPlusOneSpacingPerItem) {
  QWidget host;
  auto* layout = new CardLayout(&host);
  layout->setSpacing(6);
  EXPECT_EQ(layout->sizeHint(), QSize(0, 0));
  QWidget card;
  layout->addItem(new SizedItem(&card, QSize(50, 50)));
  // The hint starts from at least 100 by 70, so the 50 by 50 card adds just its spacing of 6: 106
  // by 76. The minimum has no such floor: 25 + 6 = 31.
  EXPECT_EQ(layout->sizeHint(), QSize(106, 76));
  EXPECT_EQ(layout->minimumSize(), QSize(31, 31));
  QWidget wide;
  layout->addItem(new SizedItem(&wide, QSize(150, 40)));
  // Width and height take their maxima separately, plus two spacings: 150 + 12 = 162 and 70 + 12 =
  // 82.
  EXPECT_EQ(layout->sizeHint(), QSize(162, 82));
}

TEST(CardLayoutTest, IndexesOutsideTheItemsGiveNone) {
  QWidget host;
  auto* layout = new CardLayout(&host);
  QWidget card;
  layout->addItem(new QWidgetItem(&card));
  EXPECT_EQ(layout->takeAt(-1), nullptr);
  EXPECT_EQ(layout->itemAt(layout->count()), nullptr);
  // takeAt hands ownership to the caller, so the item needs an owner here.
  std::unique_ptr<QLayoutItem> taken(layout->takeAt(0));
  EXPECT_NE(taken, nullptr);
  EXPECT_EQ(layout->count(), 0);
}

TEST(PaintUtilsTest, RectangleVariantBlendsATranslucentPolylineOnceAtItsAlpha) {
  QImage image(40, 40, QImage::Format_ARGB32_Premultiplied);
  // A new QImage holds undefined pixels, which would spoil the alpha values read below.
  image.fill(Qt::transparent);
  QPainter painter(&image);
  // The polyline crosses itself at (20, 20).
  PaintUtils::drawSolidLine(&painter, QRect(0, 0, 40, 40), {{5, 20}, {35, 20}, {20, 5}, {20, 35}},
                            QColor(255, 0, 0, 128), 4);
  painter.end();
  EXPECT_NEAR(qAlpha(image.pixel(10, 20)), 128, 2);
  // Drawing the two strokes one over the other would raise the crossing to about 192. Equal alpha
  // shows that the line was blended as one shape.
  EXPECT_EQ(qAlpha(image.pixel(20, 20)), qAlpha(image.pixel(10, 20)));
}

TEST(PaintUtilsTest, LeavesThePainterAsItFoundIt) {
  QImage image(10, 10, QImage::Format_ARGB32_Premultiplied);
  QPainter painter(&image);
  // The pen and opacity differ from what the drawing calls ask for, so a setting left behind would
  // show.
  const QPen pen(Qt::blue, 3);
  painter.setPen(pen);
  painter.setOpacity(0.5);
  PaintUtils::drawDashLine(&painter, QRect(0, 0, 10, 10), {{0, 0}, {9, 9}}, QColor(0, 0, 0, 60), 1,
                           2, 2);
  PaintUtils::drawDashLine(&painter, QPointF(0, 0), QPointF(9, 9), Qt::red, 1, 3, 1);
  EXPECT_EQ(painter.pen(), pen);
  EXPECT_EQ(painter.opacity(), 0.5);
}

}  // namespace
}  // namespace cantiva
