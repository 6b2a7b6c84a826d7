/*
 * Checks the search box and the round avatar on their own, the first by counting its change
 * signals and the second by painting it into an image and reading pixels.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <QLineEdit>
#include <QPixmap>
#include <QSignalSpy>
#include <QTest>

#include "view/singer/avatar_icon.h"
#include "view/singer/singer_search_widget.h"

namespace cantiva {
namespace {

// Two keys give two signals and a new text the third. Setting the same text again or changing the
// hint adds none.
TEST(SingerSearchWidgetTest, StartsWithThePlaceholderAndAnnouncesEachChange) {
  SingerSearchWidget search;
  auto* edit = search.findChild<QLineEdit*>("search_singer_");
  EXPECT_EQ(edit->placeholderText(), "搜索歌手");
  EXPECT_EQ(search.size(), QSize(197, 26));
  QSignalSpy changed(&search, &SingerSearchWidget::ChangeText);
  search.show();
  edit->setFocus();
  QTest::keyClicks(edit, "ab");
  EXPECT_EQ(changed.count(), 2);
  EXPECT_EQ(search.GetCurrentText(), "ab");
  search.SetText("林");
  EXPECT_EQ(changed.count(), 3);
  search.SetText("林");
  EXPECT_EQ(changed.count(), 3);
  search.SetHintText("搜索素材");
  EXPECT_EQ(edit->placeholderText(), "搜索素材");
  EXPECT_EQ(search.GetCurrentText(), "林");
  EXPECT_EQ(changed.count(), 3);
}

TEST(AvatarIconTest, PaintsNothingOutsideItsCircle) {
  AvatarIcon avatar;
  avatar.resize(40, 40);
  QPixmap picture(40, 40);
  picture.fill(Qt::red);
  avatar.setPixmap(picture);
  avatar.set_ring_color(QColor(188, 190, 191));
  QImage image(40, 40, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  // Drawing without the window background matters here, as that background would fill the corners.
  avatar.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
  // The circle has a radius of 20 around the centre. (4, 4) lies about 22 pixels from it, so even
  // this inner point must stay transparent.
  for (const QPoint corner :
       {QPoint(0, 0), QPoint(39, 0), QPoint(0, 39), QPoint(39, 39), QPoint(4, 4), QPoint(35, 35)}) {
    EXPECT_EQ(qAlpha(image.pixel(corner)), 0) << corner.x() << "," << corner.y();
  }
  EXPECT_EQ(image.pixelColor(20, 20), QColor(Qt::red));
  // The ring (grey, drawn over the red picture) lies on the circle's edge.
  EXPECT_GT(image.pixelColor(20, 1).green(), 100);
  // Five pixels down the ring has ended, and the pure red picture has no green.
  EXPECT_EQ(image.pixelColor(20, 5).green(), 0);
}

}  // namespace
}  // namespace cantiva
