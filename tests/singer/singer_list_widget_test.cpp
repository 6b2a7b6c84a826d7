/*
 * Drives the singer dock through its child widgets and checks filters, favourites, auditions,
 * avatars and the rap row's rectangle. A test adds its singers before it calls Dock(), because the
 * dock is built over the catalogue as it stands then. After that the helpers find controls by
 * object name and rows by singer id, so renaming a child widget breaks the lookups. Samples are
 * ended or failed by hand through the scripted player.
 */
#include "view/singer/singer_list_widget.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QListWidget>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>

#include "singer_fixture.h"
#include "view/singer/item_singer_list_widget.h"
#include "view/singer/singer_search_widget.h"

namespace cantiva::test {
namespace {

// The dock finds the rap singer's row by this id, so the value has to match the one the dock looks
// for.
constexpr char kRapId[] = "fdf0e0c3-2b45-4dd3-b3c7-70fdfa55457f";

class SingerListWidgetTest : public SingerFixture {
 protected:
  // Builds the dock as the editor window does, over the singers added so far.
  SingerListWidget& Dock() {
    dock_ = std::make_unique<SingerListWidget>();
    dock_->InitView();
    dock_->InitData();
    dock_->resize(258, 600);
    // The dock must be shown, because isVisible() on a child is false as long as its window is
    // hidden.
    dock_->show();
    return *dock_;
  }

  QList<QRadioButton*> Tags() const { return dock_->findChildren<QRadioButton*>("tag_button"); }
  // Compares the button's raw text, in which "&" is doubled: the tag "R&B" is found as "R&&B".
  // Returns null when no button matches.
  QRadioButton* Tag(const QString& text) const {
    for (auto* button : Tags()) {
      if (button->text() == text) return button;
    }
    return nullptr;
  }
  QListWidget* List() const { return dock_->findChild<QListWidget*>("singer_list_widget_"); }
  ItemSingerListWidget* Row(const QString& id) const {
    for (auto* row : dock_->findChildren<ItemSingerListWidget*>()) {
      if (row->GetSinger()->getHashId() == id) return row;
    }
    return nullptr;
  }
  // The ids of the rows that the filters leave, in list order.
  QStringList Shown() const {
    QStringList ids;
    for (int index = 0; index < List()->count(); ++index) {
      auto* item = List()->item(index);
      // Filtered rows stay in the list and are only hidden, so count() alone would not show what a
      // filter did.
      if (item->isHidden()) continue;
      ids << qobject_cast<ItemSingerListWidget*>(List()->itemWidget(item))
                 ->GetSinger()
                 ->getHashId();
    }
    return ids;
  }
  QCheckBox* Box(ItemSingerListWidget* row, const char* name) const {
    return row->findChild<QCheckBox*>(name);
  }
  void Search(const QString& text) {
    dock_->findChild<SingerSearchWidget*>("search_singer_widget_")->SetText(text);
  }
  QCheckBox* FavouritesOnly() const { return dock_->findChild<QCheckBox*>("all_collected_cb_"); }

  std::unique_ptr<SingerListWidget> dock_;
};

// Only a singer's first tag makes a button, so "甜美" gets none, and the second "流行" adds nothing.
// "男声" appears twice: at index 5 from singer d's tag and at index 6 from the fixed pair of voices,
// which shares a line with index 7.
TEST_F(SingerListWidgetTest, TagBarListsFirstTagsOnceThenBothVoicesOnTwoLines) {
  Add({"a", "A", QStringList{"流行", "甜美"}});
  Add({"b", "B", QStringList{"R&B"}});
  Add({"c", "C", QStringList{"流行"}});
  Add({"d", "D", QStringList{"男声"}});
  Add({"e", "E", std::nullopt});
  Dock();
  QStringList texts;
  for (auto* button : Tags()) texts << button->text();
  EXPECT_EQ(texts, (QStringList{"全部", "热门", "最新", "流行", "R&&B", "男声", "男声", "女声"}));
  EXPECT_TRUE(Tag("全部")->isChecked());
  EXPECT_EQ(Tag("R&&B")->width(), 31);
  EXPECT_EQ(Tag("流行")->width(), 31);
  EXPECT_EQ(Tags().at(0)->width(), 31);
  EXPECT_EQ(Tags().at(6)->parentWidget(), Tags().at(7)->parentWidget());
  EXPECT_NE(Tags().at(5)->parentWidget(), Tags().at(6)->parentWidget());

  QTest::mouseClick(Tag("R&&B"), Qt::LeftButton);
  // Singer e has no metadata and still passes the tag filter.
  EXPECT_EQ(Shown(), (QStringList{"b", "e"}));
  EXPECT_TRUE(Tag("R&&B")->isChecked());
  EXPECT_FALSE(Tag("全部")->isChecked());
}

TEST_F(SingerListWidgetTest, ThreeCharacterTagButtonIsFortyOneWide) {
  Add({"a", "A", QStringList{"二次元"}});
  Dock();
  // Three Chinese characters get 10 pixels more than the 31 of a two-character tag.
  EXPECT_EQ(Tag("二次元")->width(), 41);
}

struct TagCase {
  const char* tag;
  QStringList shown;
};

// A singer can match in several ways. "热门" takes hot_badge by its "Hot" badge and hot_tag by its
// tag; "男声" takes male by gender and female_tagged by tag in spite of her gender. The singer
// without metadata passes each of the four filters.
TEST_F(SingerListWidgetTest, TagFilterFollowsBadgesGenderAndTags) {
  Add({"hot_badge", "", QStringList{"流行"}, Gender::kOther, {"Hot"}});
  Add({"hot_tag", "", QStringList{"热门"}});
  Add({"plain", "", QStringList{"流行"}});
  Add({"bare", "", std::nullopt});
  Add({"male", "", QStringList{"流行"}, Gender::kMale});
  Add({"female_untagged", "", QStringList{"流行"}, Gender::kFemale});
  Add({"female_tagged", "", QStringList{"男声"}, Gender::kFemale});
  Add({"newest", "", QStringList{"流行"}, Gender::kOther, {"New"}});
  Dock();
  const TagCase cases[] = {
      {"热门", {"hot_badge", "hot_tag", "bare"}},
      {"男声", {"bare", "male", "female_tagged"}},
      {"最新", {"bare", "newest"}},
      {"全部",
       {"hot_badge", "hot_tag", "plain", "bare", "male", "female_untagged", "female_tagged",
        "newest"}},
  };
  for (const auto& test_case : cases) {
    // The cases share one dock, so each click also has to bring back rows that the filter before
    // it had hidden.
    QTest::mouseClick(Tag(test_case.tag), Qt::LeftButton);
    EXPECT_EQ(Shown(), test_case.shown) << test_case.tag;
  }
}

TEST_F(SingerListWidgetTest, KeywordIsCaseSensitiveAndKeptUntrimmed) {
  Add({"upper", "ABC"});
  Add({"lower", "xabcx"});
  Add({"blank", "Li Hua"});
  Dock();
  Search("abc");
  EXPECT_EQ(Shown(), QStringList{"lower"});
  Search(" ");
  // A single space is a real keyword: it finds "Li Hua" by the space in the name, where a trimmed
  // keyword would be empty and show all three rows.
  EXPECT_EQ(Shown(), QStringList{"blank"});
  Search("");
  EXPECT_EQ(Shown(), (QStringList{"upper", "lower", "blank"}));
}

TEST_F(SingerListWidgetTest, FavouritesOnlyWithoutFavouritesShowsTheEmptyLabel) {
  Add({"a", "A"});
  Add({"b", "B"});
  Dock();
  auto* empty = dock_->findChild<QLabel*>("empty_collection_lb_");
  EXPECT_FALSE(empty->isVisible());
  FavouritesOnly()->setChecked(true);
  EXPECT_TRUE(Shown().isEmpty());
  EXPECT_TRUE(empty->isVisible());
  EXPECT_EQ(empty->text(), "暂未收藏任何歌手");
  FavouritesOnly()->setChecked(false);
  EXPECT_FALSE(empty->isVisible());
  EXPECT_EQ(Shown(), (QStringList{"a", "b"}));

  // Starred while the filter is off, since a row has to be visible for a user to reach its star.
  Box(Row("b"), "star_box_")->setChecked(true);
  FavouritesOnly()->setChecked(true);
  EXPECT_EQ(Shown(), QStringList{"b"});
  EXPECT_FALSE(empty->isVisible());
}

// The stored list goes from [x] to [x, y], then [y], then [y, x]: starring x again puts it at the
// end and does not restore its old place.
TEST_F(SingerListWidgetTest, StarringKeepsTheOrderOfStarring) {
  Add({"x", "X"});
  Add({"y", "Y"});
  Dock();
  QCheckBox* star_x = Box(Row("x"), "star_box_");
  star_x->setChecked(true);
  EXPECT_EQ(Favourites(), QStringList{"x"});
  Box(Row("y"), "star_box_")->setChecked(true);
  star_x->setChecked(false);
  EXPECT_EQ(Favourites(), QStringList{"y"});
  EXPECT_FALSE(singers_.GetSingerById("x")->isCollected());
  star_x->setChecked(true);
  EXPECT_EQ(Favourites(), (QStringList{"y", "x"}));
}

// The singer is marked as collected while the store stays empty. If setting the star box at
// start-up counted as a click, the id would appear in the store.
TEST_F(SingerListWidgetTest, StoredFavouriteStartsStarredAndWritesNothing) {
  Add({"x", "X"})->setIsCollected(true);
  Dock();
  EXPECT_TRUE(Box(Row("x"), "star_box_")->isChecked());
  EXPECT_TRUE(Favourites().isEmpty());
}

TEST_F(SingerListWidgetTest, OneAuditionAtATime) {
  Add({"a", "A"});
  Add({"b", "B"});
  Dock();
  // Both rows share this one player: its source changes from a.mp3 to b.mp3 on the same object.
  ScriptedAuditionPlayer* player = players_.last;
  QCheckBox* play_a = Box(Row("a"), "audition_box_");
  QCheckBox* play_b = Box(Row("b"), "audition_box_");
  play_a->setChecked(true);
  EXPECT_EQ(player->source(), QUrl("https://samples.test/a.mp3"));
  EXPECT_TRUE(player->playing);
  // Starting b unchecks a, and that unchecking must not stop the sample that b has just started.
  play_b->setChecked(true);
  EXPECT_FALSE(play_a->isChecked());
  EXPECT_EQ(player->source(), QUrl("https://samples.test/b.mp3"));
  EXPECT_TRUE(player->playing);
  EXPECT_EQ(dock_->playingRow(), Row("b"));

  // Plays the part of a sample that reaches its end, which has to clear both the row's box and the
  // dock's playing row.
  player->End();
  EXPECT_FALSE(play_b->isChecked());
  EXPECT_FALSE(player->playing);
  EXPECT_EQ(dock_->playingRow(), nullptr);
}

TEST_F(SingerListWidgetTest, UncheckingThePlayingRowStopsTheSample) {
  Add({"a", "A"});
  Dock();
  QCheckBox* play_a = Box(Row("a"), "audition_box_");
  play_a->setChecked(true);
  play_a->setChecked(false);
  EXPECT_FALSE(players_.last->playing);
}

TEST_F(SingerListWidgetTest, SampleThatCannotPlayFinishesItsRow) {
  Add({"a", "A"});
  Dock();
  QCheckBox* play_a = Box(Row("a"), "audition_box_");
  play_a->setChecked(true);
  // Created after playback has started, so it counts only what the failure causes. A count of 1
  // also shows that unchecking the box does not announce the finish a second time.
  QSignalSpy finished(Row("a"), &ItemSingerListWidget::SlPlayFinished);
  players_.last->Fail();
  EXPECT_FALSE(play_a->isChecked());
  EXPECT_EQ(finished.count(), 1);
  EXPECT_EQ(dock_->playingRow(), nullptr);
}

TEST_F(SingerListWidgetTest, TheRapRowRectangleStandsAroundTheRowInItsWindow) {
  Add({"a", "A"});
  Add({kRapId, "Rap"});
  SingerListWidget& dock = Dock();
  // Inside a window, away from its corner, as the singer dock lies in the editor.
  QWidget window;
  window.resize(800, 800);
  dock.setParent(&window);
  // The offset makes window coordinates differ from the dock's own, so a rectangle given in the
  // wrong system fails the comparison.
  dock.move(40, 70);
  window.show();
  const ItemSingerListWidget* row = Row(kRapId);
  const QRect in_window(row->mapTo(&window, QPoint(0, 0)), row->size());
  // The rectangle reaches 6 pixels past the row on the left and right and 5 above and below. A 228
  // x 64 row at (50, 200) would give 240 x 74 at (44, 195).
  EXPECT_EQ(dock.GetRapSingerRect(), in_window.adjusted(-6, -5, 6, 5));
  // The dock belongs to dock_. Left as a child of the local window, it would be deleted with the
  // window and then again by dock_.
  dock.setParent(nullptr);
}

TEST_F(SingerListWidgetTest, WithoutARapSingerTheRapRowRectangleIsEmpty) {
  Add({"a", "A"});
  EXPECT_TRUE(Dock().GetRapSingerRect().isNull());
}

TEST_F(SingerListWidgetTest, AvatarArrivalReloadsOnlyItsRow) {
  Add({"a", "A"});
  Add({"b", "B"});
  Dock();
  auto* avatar_a = Row("a")->findChild<QLabel*>("singer_image_");
  auto* avatar_b = Row("b")->findChild<QLabel*>("singer_image_");
  // Both pictures are removed first, so that a picture seen afterwards can only come from the
  // signal, which names b alone.
  avatar_a->clear();
  avatar_b->clear();
  emit handle_.SnPreparedSingerAvatarSuccess("b");
  EXPECT_TRUE(avatar_a->pixmap().isNull());
  EXPECT_FALSE(avatar_b->pixmap().isNull());
}

}  // namespace
}  // namespace cantiva::test
