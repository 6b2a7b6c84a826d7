/*
 * Tests a singer row without its dock, together with the drag data, the ribbon background and the
 * intro card that belong to it. Mouse events go straight to the row, and the manual clock then
 * decides when a delayed card may open. Cards opened by a row are found among the application's
 * top-level widgets, while the card tests build theirs directly. Signals from the row, the card
 * and the track service show what reached the rest of the program.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QMimeData>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include "singer_fixture.h"
#include "url_opener/url_opener.h"
#include "view/common/tooltip/cv_tool_tiper.h"
#include "view/singer/item_singer_list_bg.h"
#include "view/singer/item_singer_list_widget.h"
#include "view/singer/singer_drag_data.h"
#include "view/singer/singer_intro_widget.h"
#include "works/bean/singer_metadata.h"

namespace cantiva::test {
namespace {

class SingerRowTest : public SingerFixture {
 protected:
  // The row is kept in row_, so the returned reference holds until the next call or the end of the
  // test.
  ItemSingerListWidget& Row(const SingerSpec& spec) {
    row_ = std::make_unique<ItemSingerListWidget>(Add(spec), nullptr);
    row_->InitView();
    row_->show();
    return *row_;
  }
  static QList<SingerIntroWidget*> Cards() {
    QList<SingerIntroWidget*> cards;
    for (auto* widget : QApplication::topLevelWidgets()) {
      if (auto* card = qobject_cast<SingerIntroWidget*>(widget)) cards << card;
    }
    return cards;
  }
  // A card left open would stay among the top-level widgets and be counted by the next test.
  // Cards() returns its own list, so deleting the widgets does not disturb the loop.
  void TearDown() override {
    for (auto* card : Cards()) delete card;
  }

  std::unique_ptr<ItemSingerListWidget> row_;
  const QPoint at_{100, 30};
};

// The delay is 100 ms: nothing is open at 99, and one more step opens the card. The manual clock
// makes this boundary exact.
TEST_F(SingerRowTest, ClickOpensOneCardAfterTheDelay) {
  auto& row = Row({"a", "A"});
  QTest::mouseClick(&row, Qt::LeftButton, Qt::NoModifier, at_);
  clock_.Advance(99);
  EXPECT_TRUE(Cards().isEmpty());
  clock_.Advance(1);
  EXPECT_EQ(Cards().size(), 1);
}

TEST_F(SingerRowTest, DoubleClickAddsATrackAndOpensNoCard) {
  auto& row = Row({"a", "A"});
  QSignalSpy created(&tracks_, &TrackModuleService::SnCreateNewSingerTrackByMenu);
  QTest::mouseClick(&row, Qt::LeftButton, Qt::NoModifier, at_);
  clock_.Advance(50);
  // Comes 50 ms after the first click, while the card is still pending, and has to cancel it. The
  // 200 ms that follow are long enough for a card from either click to appear.
  QTest::mouseDClick(&row, Qt::LeftButton, Qt::NoModifier, at_);
  clock_.Advance(200);
  // Stops the test here when no signal came, because at(0) below needs an entry.
  ASSERT_EQ(created.count(), 1);
  EXPECT_EQ(created.at(0).at(0).toBool(), false);
  EXPECT_EQ(created.at(0).at(1).toString(), "a");
  EXPECT_TRUE(Cards().isEmpty());
}

TEST_F(SingerRowTest, RightClickAndSmallMovesBehaveAsExpected) {
  auto& row = Row({"a", "A"});
  QTest::mouseClick(&row, Qt::RightButton, Qt::NoModifier, at_);
  clock_.Advance(200);
  EXPECT_TRUE(Cards().isEmpty());

  QTest::mousePress(&row, Qt::LeftButton, Qt::NoModifier, at_);
  // A move of exactly the drag distance still counts as a click, so the card opens after the usual
  // 100 ms.
  QTest::mouseMove(&row, at_ + QPoint(QApplication::startDragDistance(), 0));
  QTest::mouseRelease(&row, Qt::LeftButton, Qt::NoModifier,
                      at_ + QPoint(QApplication::startDragDistance(), 0));
  clock_.Advance(100);
  EXPECT_EQ(Cards().size(), 1);
}

// The id holds a character outside ASCII to pin the encoding: "林-1" is five bytes in UTF-8, three
// of them for the first character. The caller owns the returned data.
TEST(SingerDragDataTest, CarriesExactlyTheSingerId) {
  std::unique_ptr<QMimeData> data(CreateSingerMimeData("林-1"));
  EXPECT_EQ(data->formats(), QStringList{"application/x-Cantiva-Singer"});
  EXPECT_EQ(data->data("application/x-Cantiva-Singer"), QString("林-1").toUtf8());
}

TEST_F(SingerRowTest, SingerWithoutMetadataShowsTheDefaults) {
  auto& row = Row({"a", "A", std::nullopt});
  EXPECT_EQ(row.findChild<QLabel*>("singer_styles_")->text(), "流行 | 可爱");
  EXPECT_FALSE(row.findChild<QLabel*>("license_img")->isVisible());
  auto* tip = row.findChild<QWidget*>("license")->findChild<CvToolTiper*>();
  // The tip is dereferenced next, so a missing one has to end the test.
  ASSERT_NE(tip, nullptr);
  EXPECT_EQ(tip->mainText(), "用户使用该歌手创作的歌曲，非商用目的可以发布至全平台");
}

TEST_F(SingerRowTest, TunevaleLicenceShowsItsLogoAndText) {
  // The row is built by hand because the licence has to be in the metadata before InitView(), and
  // Row() would build it at once. The tags are needed too: without them there is no metadata to
  // write to.
  auto singer = Add({"a", "A", QStringList{"古风", "清亮"}});
  singer->getMetadataPtr()->setLicenseFrom("Tunevale");
  singer->getMetadataPtr()->setLicenseContent("可商用");
  ItemSingerListWidget row(singer, nullptr);
  row.InitView();
  row.show();
  EXPECT_EQ(row.findChild<QLabel*>("singer_styles_")->text(), "古风 | 清亮");
  EXPECT_TRUE(row.findChild<QLabel*>("license_img")->isVisible());
  EXPECT_EQ(row.findChild<QWidget*>("license")->findChild<CvToolTiper*>()->mainText(), "可商用");
}

// The ribbon's corner pixel (2, 2) takes the badge colour only when a ribbon is drawn.
TEST_F(SingerRowTest, RibbonFollowsTheFirstBadgeOnly) {
  // In the second case the first badge has an empty label, and the "Hot" behind it does not count.
  // That badge has the same colour as the others, so it is the label that decides.
  struct Case {
    std::optional<QStringList> tags;
    QStringList badges;
    bool ribbon;
  };
  const Case cases[] = {
      {QStringList{"流行"}, {"Hot"}, true},
      {QStringList{"流行"}, {"", "Hot"}, false},
      {std::nullopt, {}, false},
  };
  for (const auto& test_case : cases) {
    ItemSingerListBg background;
    background.resize(228, 64);
    background.setSinger(MakeSinger({"a", "A", test_case.tags, Gender::kOther, test_case.badges}));
    QImage image(background.size(), QImage::Format_ARGB32);
    // Starting from transparent pixels, the badge colour can only come from what the background
    // paints.
    image.fill(Qt::transparent);
    background.render(&image);
    EXPECT_EQ(image.pixelColor(4, 4) == QColor("#FF3A3A"), test_case.ribbon)
        << test_case.badges.join(",").toStdString();
  }
}

class SingerCardTest : public SingerFixture {
 protected:
  // The singer is not added to the catalogue, and the card has no parent, so the caller has to see
  // to its deletion.
  SingerIntroWidget* Card(const QString& artist_url) {
    auto singer = MakeSinger({"a", "<b>A</b>", QStringList{"流行", "磁性"}});
    singer->setArtistUrl(artist_url);
    singer->setIntroduction("<i>intro</i>");
    auto* card = new SingerIntroWidget(singer, nullptr);
    card->show();
    return card;
  }
};

TEST_F(SingerCardTest, JumpButtonOnlyForWebAddresses) {
  QList<QUrl> opened;
  // Records the addresses in place of opening a browser. Returning true reports them as handled.
  url_opener::ScopedHandler handler([&](const QUrl& url) {
    opened << url;
    return true;
  });
  const struct {
    const char* url;
    bool jump;
  } cases[] = {{"", false}, {"file:///etc/passwd", false}, {"https://tunevale.test/a", true}};
  for (const auto& test_case : cases) {
    std::unique_ptr<SingerIntroWidget> card(Card(test_case.url));
    auto* jump = card->findChild<QPushButton*>("jump_button");
    EXPECT_EQ(jump->isVisible(), test_case.jump) << test_case.url;
    // Called even when the button is hidden, so the address check has to hold in the method itself
    // and not just in the button's visibility. Of the three addresses only the https one is
    // opened.
    card->JumpMainPage();
  }
  EXPECT_EQ(opened, QList<QUrl>{QUrl("https://tunevale.test/a")});
}

// The name and introduction carry HTML tags that must appear as written. A QLabel left on its
// automatic format would take them for rich text.
TEST_F(SingerCardTest, ShowsCatalogueTextsAsPlainText) {
  std::unique_ptr<SingerIntroWidget> card(Card(""));
  auto* name = card->findChild<QLabel*>("name");
  EXPECT_EQ(name->text(), "<b>A</b>");
  EXPECT_EQ(name->textFormat(), Qt::PlainText);
  EXPECT_EQ(card->findChild<QLabel*>("style")->text(), "流行 | 磁性");
  EXPECT_EQ(card->findChild<QLabel*>("describe")->textFormat(), Qt::PlainText);
}

TEST_F(SingerCardTest, PlayButtonTogglesAndStopIsSilent) {
  std::unique_ptr<SingerIntroWidget> card(Card(""));
  QSignalSpy play(card.get(), &SingerIntroWidget::SlSingerIntroPlay);
  QSignalSpy stop(card.get(), &SingerIntroWidget::SlSingerIntroStop);
  auto* button = card->findChild<QPushButton*>("play_button");
  QTest::mouseClick(button, Qt::LeftButton);
  QTest::mouseClick(button, Qt::LeftButton);
  EXPECT_EQ(play.count(), 1);
  EXPECT_EQ(stop.count(), 1);
  QTest::mouseClick(button, Qt::LeftButton);
  // Stopped from outside while playing: the card changes its state but sends no second stop
  // signal, so the count stays at 1.
  card->StStop();
  EXPECT_FALSE(card->playing());
  EXPECT_EQ(stop.count(), 1);
}

TEST_F(SingerCardTest, ClosingWhilePlayingStopsAndDeletes) {
  // The card deletes itself after closing. QPointer turns null when that happens, while a
  // unique_ptr would delete the card a second time.
  QPointer<SingerIntroWidget> card(Card(""));
  QSignalSpy stop(card.data(), &SingerIntroWidget::SlSingerIntroStop);
  QTest::mouseClick(card->findChild<QPushButton*>("play_button"), Qt::LeftButton);
  card->close();
  // Waits, because the deletion may come only when the event loop runs again.
  QTRY_VERIFY(card.isNull());
  EXPECT_EQ(stop.count(), 1);
}

// Follows the whole loop: the click opens the card, the card's play button makes the row emit
// PlayStatus with true as its second argument, and PlayFinish() on the row resets the card.
TEST_F(SingerRowTest, CardPlayAndRowFinishMeetThroughTheRow) {
  auto& row = Row({"a", "A"});
  QSignalSpy status(&row, &ItemSingerListWidget::PlayStatus);
  QTest::mouseClick(&row, Qt::LeftButton, Qt::NoModifier, at_);
  clock_.Advance(100);
  ASSERT_EQ(Cards().size(), 1);
  SingerIntroWidget* card = Cards().first();
  card->PlayButtonClicked();
  ASSERT_EQ(status.count(), 1);
  EXPECT_TRUE(status.at(0).at(1).toBool());
  row.PlayFinish();
  EXPECT_FALSE(card->playing());
}

}  // namespace
}  // namespace cantiva::test
