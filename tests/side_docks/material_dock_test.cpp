/*
 * Drives the material dock through its widgets and checks what its two lists show. A test builds
 * JSON records, has Open serve them and wait for the rows, then reads row titles and cell labels
 * or clicks rows and buttons. The cases cover sorting and splitting by type, a refused list,
 * searching, number formats, auditions through the scripted player, and selection. Rows are
 * addressed by their place after sorting by tempo, not by their place in the JSON.
 */
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>

#include "material_fixture.h"
#include "models/network/material_data.h"
#include "util/path_utils.h"
#include "view/material/material_item_progress.h"
#include "view/material/material_license_widget.h"
#include "view/singer/singer_search_widget.h"

namespace cantiva::test {
namespace {

class MaterialDockTest : public MaterialFixture {
 protected:
  // Fields in extra are inserted last, so one with the same key replaces the type, title or tempo
  // given before it.
  static QJsonObject Sound(const QString& type, const QString& title, double bpm,
                           const QJsonObject& extra = {}) {
    QJsonObject sound{{"type", type}, {"title", title}, {"bpm", bpm}};
    for (auto field = extra.begin(); field != extra.end(); ++field) {
      sound.insert(field.key(), field.value());
    }
    return sound;
  }
  // Turns a list into comparable strings, one per item in display order. A record hidden by the
  // search stays in its place with a leading "-", so a test can tell a filtered row from a missing
  // one.
  QStringList Titles(QListWidget* list) const {
    QStringList titles;
    for (int index = 0; index < list->count(); ++index) {
      QWidget* widget = list->itemWidget(list->item(index));
      if (auto* row = qobject_cast<MaterialDataItem*>(widget)) {
        titles << (list->item(index)->isHidden() ? "-" : "") + row->data()->getTitle();
      } else if (qobject_cast<MaterialLicenseWidget*>(widget)) {
        titles << "licence";
      } else {
        titles << "header";
      }
    }
    return titles;
  }
  void Search(const QString& text) {
    dock_->findChild<SingerSearchWidget*>("search_widget")->SetText(text);
  }
};

TEST_F(MaterialDockTest, RecordsComeByTempoSplitByTypeWithTheAttributionLast) {
  ASSERT_TRUE(service_);
  // Five records give three rows: "loop" is neither list's type and "Beat" differs in case, so
  // both are dropped. Among the accompaniments 90 comes before 130, although the service sent them
  // the other way round.
  Open({Sound("beat", "slow", 130), Sound("flow", "f", 100), Sound("beat", "fast", 90),
        Sound("loop", "other", 80), Sound("Beat", "case", 70)},
       2, 1);
  EXPECT_EQ(Titles(dock_->bgm_list()), (QStringList{"header", "fast", "slow", "licence"}));
  EXPECT_EQ(Titles(dock_->beat_list()), (QStringList{"header", "f"}));
  // The type in the query is empty: one request fetches both kinds, and the split into two lists
  // happens in the dock.
  EXPECT_EQ(service_->RequestsTo("/union/sounds").last()["raw_query"], "type=");
  EXPECT_TRUE(dock_->bgm_list()->isVisible());
  EXPECT_FALSE(dock_->beat_list()->isVisible());
}

TEST_F(MaterialDockTest, ARefusedListLeavesOnlyTheHeaders) {
  ASSERT_TRUE(service_);
  service_->Script("/union/sounds", {{"status", 500}, {"body", "broken"}});
  dock_ = std::make_unique<MaterialLibWidget>();
  dock_->InitView();
  dock_->InitData();
  ASSERT_TRUE(WaitFor([&] { return service_->RequestsTo("/union/sounds").size() == 1; }));
  // The request is recorded before its reply has been handled, and a refusal adds no row to wait
  // for, so a fixed pause gives wrong rows time to appear.
  QTest::qWait(300);
  EXPECT_EQ(Titles(dock_->bgm_list()), QStringList{"header"});
  EXPECT_EQ(Titles(dock_->beat_list()), QStringList{"header"});
}

TEST_F(MaterialDockTest, TheSearchComparesEachTypesOwnColumnsAndSurvivesASwitch) {
  ASSERT_TRUE(service_);
  // No title holds a 4, so matches must come from other columns. For the accompaniments these are
  // 4/4, 3/4 and the key "A4调", while 6/8 at tempo 122 has none. For the patterns they are 4 bars,
  // the segment 14 and the tempo 140.5, while 8 bars of 8,8 at 92 has none.
  Open({Sound("beat", "four", 120, {{"beat_x", 4}, {"beat_y", 4}}),
        Sound("beat", "waltz", 121, {{"beat_x", 3}, {"beat_y", 4}}),
        Sound("beat", "six", 122, {{"beat_x", 6}, {"beat_y", 8}}),
        Sound("beat", "keyed", 123, {{"beat_x", 6}, {"beat_y", 8}, {"tone", "A4调"}}),
        Sound("flow", "bars", 90, {{"metadata", QJsonObject{{"bars", 4}}}}),
        Sound("flow", "words", 91,
              {{"metadata", QJsonObject{{"bars", 8}, {"segments", QJsonArray{8, 14}}}}}),
        Sound("flow", "none", 92,
              {{"metadata", QJsonObject{{"bars", 8}, {"segments", QJsonArray{8, 8}}}}}),
        Sound("flow", "tempo", 140.5)},
       4, 4);
  Search("4");
  EXPECT_EQ(Titles(dock_->bgm_list()),
            (QStringList{"header", "four", "waltz", "-six", "keyed", "licence"}));
  EXPECT_EQ(Titles(dock_->beat_list()), (QStringList{"header", "bars", "words", "-none", "tempo"}));

  // The switch must keep both the text and its effect: the search field still reads "4" and the
  // same pattern row stays hidden, while the placeholder changes to the pattern wording.
  dock_->findChild<QRadioButton*>("type_beat")->click();
  EXPECT_FALSE(dock_->bgm_list()->isVisible());
  EXPECT_TRUE(dock_->beat_list()->isVisible());
  EXPECT_EQ(dock_->findChild<SingerSearchWidget*>("search_widget")->GetCurrentText(), "4");
  EXPECT_EQ(dock_->findChild<QLineEdit*>("search_singer_")->placeholderText(), "节奏型搜索");
  EXPECT_EQ(Titles(dock_->beat_list()), (QStringList{"header", "bars", "words", "-none", "tempo"}));

  Search("");
  EXPECT_EQ(Titles(dock_->bgm_list()),
            (QStringList{"header", "four", "waltz", "six", "keyed", "licence"}));
}

TEST_F(MaterialDockTest, RowsShowTheServiceDefaultsAndFormattedNumbers) {
  ASSERT_TRUE(service_);
  // The first record has no tempo, time signature, key or duration, so its row shows the defaults.
  // Its default tempo of 120 also sorts it behind the 92.5 record, which is why it is read as row
  // 1.
  Open({QJsonObject{{"type", "beat"}, {"title", "plain"}},
        Sound("beat", "long", 92.5,
              {{"metadata", QJsonObject{{"duration", QJsonObject{{"second", 185.7}}}}}}),
        Sound("flow", "pattern", 100.25,
              {{"metadata", QJsonObject{{"bars", 8}, {"segments", QJsonArray{8, 8, 12}}}}}),
        Sound("flow", "bare", 100)},
       2, 2);
  MaterialDataItem* plain = BgmRow(1);
  ASSERT_EQ(plain->data()->getTitle(), "plain");
  EXPECT_EQ(Cell(plain, "bpm_label"), "120");
  EXPECT_EQ(Cell(plain, "beat_label"), "4/4");
  EXPECT_EQ(Cell(plain, "tone_label"), "C大调");
  EXPECT_EQ(Cell(plain, "duration_label"), "00:00");
  MaterialDataItem* long_row = BgmRow(0);
  EXPECT_EQ(Cell(long_row, "bpm_label"), "92.5");
  // 185.7 seconds are 3 minutes and 5.7 seconds; the fraction is cut off, not rounded up to 6.
  EXPECT_EQ(Cell(long_row, "duration_label"), "03:05");
  MaterialDataItem* pattern = BeatRow(1);
  ASSERT_EQ(pattern->data()->getTitle(), "pattern");
  // Pattern rows reuse the same labels for other columns: bpm_label holds the bars, beat_label the
  // segments and tone_label the tempo.
  EXPECT_EQ(Cell(pattern, "bpm_label"), "8");
  EXPECT_EQ(Cell(pattern, "beat_label"), "8,8,12");
  EXPECT_EQ(Cell(pattern, "tone_label"), "100.25");
  EXPECT_EQ(Cell(BeatRow(0), "beat_label"), "");
  EXPECT_EQ(pattern->width(), 485);
}

TEST_F(MaterialDockTest, StartingAnotherAuditionReturnsTheFirstRowToReady) {
  ASSERT_TRUE(service_);
  Open({Accompaniment("A", "a.mp3", "aaaa"), Accompaniment("B", "b.mp3", "bbbb")}, 2, 0);
  // Neither record has a tempo, so both get the same default, and the test relies on such a tie
  // keeping the service's order.
  MaterialDataItem* a = BgmRow(0);
  MaterialDataItem* b = BgmRow(1);
  for (MaterialDataItem* row : {a, b}) {
    ClickButton(row);
    ASSERT_TRUE(WaitForStatus(row, MaterialItemBtn::Ready));
  }
  ScriptedAuditionPlayer* player = players_.last;
  ClickButton(a);
  EXPECT_EQ(a->button()->status(), MaterialItemBtn::Playing);
  EXPECT_TRUE(a->progress_bar()->shown());
  EXPECT_TRUE(player->playing);
  EXPECT_EQ(player->source(), QUrl::fromLocalFile(PathUtils::GetMaterialBgmPath() + "/A.mp3"));
  // A position of 250 in a length of 1000 fills a quarter of the bar.
  player->Report(250, 1000);
  EXPECT_FLOAT_EQ(a->progress_bar()->fraction(), 0.25F);

  ClickButton(b);
  EXPECT_EQ(a->button()->status(), MaterialItemBtn::Ready);
  EXPECT_FALSE(a->progress_bar()->shown());
  EXPECT_EQ(b->button()->status(), MaterialItemBtn::Playing);
  EXPECT_EQ(player->source(), QUrl::fromLocalFile(PathUtils::GetMaterialBgmPath() + "/B.mp3"));

  // A press on the bar seeks the running audition.
  MaterialItemProgress* bar = b->progress_bar();
  // Half the bar's width stands for half of the reported length of 1000, so about 500; the
  // tolerance absorbs the rounding to whole pixels.
  QTest::mousePress(bar, Qt::LeftButton, Qt::NoModifier, QPoint(bar->width() / 2, 4));
  EXPECT_NEAR(player->position(), 500, 10);

  // Changing the list must not stop the audition. Only the end of playback returns the row to
  // ready here.
  dock_->findChild<QRadioButton*>("type_beat")->click();
  EXPECT_TRUE(player->playing);
  player->End();
  EXPECT_EQ(b->button()->status(), MaterialItemBtn::Ready);
  EXPECT_FALSE(b->progress_bar()->shown());

  // The first click starts the audition again and the second one stops it.
  ClickButton(b);
  ClickButton(b);
  EXPECT_FALSE(player->playing);
  EXPECT_EQ(b->button()->status(), MaterialItemBtn::Ready);
}

TEST_F(MaterialDockTest, SelectionMovesFromRowToRow) {
  ASSERT_TRUE(service_);
  Open({Sound("beat", "one", 90), Sound("beat", "two", 91)}, 2, 0);
  // Selection is read from the painted background, by rendering the row and taking one pixel near
  // its top right corner.
  auto ground = [](MaterialDataItem* row) {
    // The far right of the row holds no column.
    return row->grab().toImage().pixelColor(row->width() - 2, 2);
  };
  const QColor idle(0x22, 0x26, 0x29);
  const QColor selected(0x13, 0x15, 0x18);
  EXPECT_EQ(ground(BgmRow(0)), idle);
  QTest::mouseClick(BgmRow(0), Qt::LeftButton, Qt::NoModifier, QPoint(200, 20));
  EXPECT_EQ(ground(BgmRow(0)), selected);
  QTest::mouseClick(BgmRow(1), Qt::LeftButton, Qt::NoModifier, QPoint(200, 20));
  EXPECT_EQ(ground(BgmRow(0)), idle);
  EXPECT_EQ(ground(BgmRow(1)), selected);
}

}  // namespace
}  // namespace cantiva::test
