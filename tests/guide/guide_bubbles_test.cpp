/*
 * Checks single guide cards without their overlays: what they paint, and which signal a press at a
 * given point sends. Painting is probed in two ways. Recorded text items show wording, order and
 * pen colour, while a render over a transparent image shows through its alpha where the card and
 * its arrow are. Points are in the card's own coordinates, so the tables here also fix the button
 * areas and arrow places that the overlays build on.
 */
#include <gtest/gtest.h>

#include <QSignalSpy>

#include "guide_test_kit.h"
#include "view/common/theme/guide_theme.h"
#include "view/guide/function_figure_guide_dialog.h"
#include "view/guide/function_guide_dialog.h"
#include "view/guide/function_tip_dialog.h"
#include "view/guide/guide_dialog.h"
#include "view/guide/mark_guide_dialog.h"
#include "view/guide/note_guide_dialog.h"
#include "view/guide/rap_guide_dialog.h"

namespace cantiva {
namespace {

using test::PaintedTextJoined;
using test::Press;
using test::RenderOverClear;

const QString kTitle = "标题";
const QString kContent = "内容";
const QString kReplayHint = "可点击菜单中「功能介绍」反复观看";

// A pixel counts as painted when it is clearly opaque.
bool Painted(const QImage& image, const QPoint& point) { return qAlpha(image.pixel(point)) > 200; }

std::unique_ptr<GuideDialog> Bubble(int step) {
  auto bubble = std::make_unique<GuideDialog>(kTitle, kContent, GuideDialog::ArrowUp, nullptr, -1);
  // The card is built without a number and gets its step before it is shown, so the step decides
  // what is painted and which buttons answer.
  bubble->set_step(step);
  bubble->show();
  return bubble;
}

// In these cases closing reports the card's own step and going on reports the following one: a
// card at step 5 sends CloseGuide(5) or NextGuide(6).
struct PressCase {
  int step;
  QPoint point;
  int closed_with;  // -1: no CloseGuide
  int next_with;    // -1: no NextGuide
};

class GuideDialogPressTest : public ::testing::TestWithParam<PressCase> {};

TEST_P(GuideDialogPressTest, ReportsTheButtonUnderThePress) {
  const PressCase& shown = GetParam();
  auto bubble = Bubble(shown.step);
  QSignalSpy closed(bubble.get(), &GuideDialog::CloseGuide);
  QSignalSpy next(bubble.get(), &GuideDialog::NextGuide);
  Press(bubble.get(), shown.point);
  // These must be fatal checks, because first() below may not be called on an empty spy.
  ASSERT_EQ(closed.size(), shown.closed_with < 0 ? 0 : 1);
  ASSERT_EQ(next.size(), shown.next_with < 0 ? 0 : 1);
  if (shown.closed_with >= 0) {
    EXPECT_EQ(closed.first().first().toInt(), shown.closed_with);
  }
  if (shown.next_with >= 0) {
    EXPECT_EQ(next.first().first().toInt(), shown.next_with);
  }
}

// The cases probe the edges of both areas. The skip area still holds (229, 169), and the next area
// starts one pixel further right at x 230 and runs to (309, 169), so x 310 hits nothing. At step 6
// a press at (160, 150) closes the guide.
INSTANTIATE_TEST_SUITE_P(
    Places, GuideDialogPressTest,
    ::testing::Values(
        // The skip place counts where it is not painted, up to its last pixel.
        PressCase{5, QPoint(229, 169), 5, -1}, PressCase{5, QPoint(230, 140), -1, 6},
        PressCase{5, QPoint(100, 100), -1, -1}, PressCase{5, QPoint(310, 140), -1, -1},
        PressCase{1, QPoint(150, 140), 1, -1}, PressCase{1, QPoint(309, 169), -1, 2},
        PressCase{6, QPoint(160, 150), 6, -1}));

// The constructor takes a positive number as the step; -1 means none and leaves the step at 0.
TEST(GuideDialogTest, ANumberGivenAtConstructionIsKeptOnlyWhenPositive) {
  GuideDialog numbered(kTitle, kContent, GuideDialog::ArrowUp, nullptr, 3);
  GuideDialog unnumbered(kTitle, kContent, GuideDialog::ArrowUp, nullptr, -1);
  EXPECT_EQ(numbered.step(), 3);
  EXPECT_EQ(unnumbered.step(), 0);
  EXPECT_EQ(numbered.size(), QSize(350, 200));
}

TEST(GuideDialogTest, TheReplayStepShowsItsHintAndOnlyTheStartButton) {
  auto bubble = Bubble(5);
  const QString painted = PaintedTextJoined(bubble.get());
  EXPECT_TRUE(painted.contains(kReplayHint));
  EXPECT_TRUE(painted.contains("开始创作"));
  EXPECT_FALSE(painted.contains("跳过介绍"));
  EXPECT_FALSE(painted.contains("下一个"));
  // Starts false so that a hint that is never painted fails the test just as one in the wrong
  // colour does.
  bool hint_in_accent = false;
  for (const test::PaintedText& text : test::PaintedTexts(bubble.get())) {
    if (text.text == kReplayHint) hint_in_accent = text.pen == guide_theme::kAccent;
  }
  EXPECT_TRUE(hint_in_accent);
}

TEST(GuideDialogTest, OtherStepsShowSkipAndNextWithoutTheHint) {
  auto bubble = Bubble(2);
  const QString painted = PaintedTextJoined(bubble.get());
  EXPECT_TRUE(painted.contains("跳过介绍"));
  EXPECT_TRUE(painted.contains("下一个"));
  EXPECT_FALSE(painted.contains(kReplayHint));
  EXPECT_FALSE(painted.contains("开始创作"));
}

// Texts are recorded in painting order, and the line break in the title splits it into two items.
// The size check is fatal because the four indexes below depend on it.
TEST(GuideDialogTest, TheLastStepWrapsItsTwoLineTitle) {
  GuideDialog bubble("大功告成！\n快点击播放", "你还可以点击音符右键，添加呼吸",
                     GuideDialog::ArrowUp, nullptr, 6);
  bubble.show();
  const QList<test::PaintedText> texts = test::PaintedTexts(&bubble);
  ASSERT_GE(texts.size(), 4);
  EXPECT_EQ(texts[0].text, "大功告成！");
  EXPECT_EQ(texts[1].text, "快点击播放");
  EXPECT_EQ(texts[2].text, "你还可以点击音符右键，添加呼吸");
  EXPECT_EQ(texts[3].text, "开始创作");
}

// The second point guards against a card that paints an arrow on more than one side, which the
// first point alone would let through.
struct ArrowCase {
  GuideDialog::Direction direction;
  QPoint inside;   // just inside the arrow, next to its tip
  QPoint outside;  // where another side's arrow would be
};

class GuideDialogArrowTest : public ::testing::TestWithParam<ArrowCase> {};

TEST_P(GuideDialogArrowTest, PaintsTheArrowOnItsSide) {
  GuideDialog bubble(kTitle, kContent, GetParam().direction, nullptr, 1);
  bubble.show();
  const QImage image = RenderOverClear(&bubble);
  EXPECT_TRUE(Painted(image, GetParam().inside));
  EXPECT_FALSE(Painted(image, GetParam().outside));
}

// The card measures 350 by 200, so x 347 and y 197 lie just inside the right and lower edges, and
// each outside point sits at the opposite edge from its arrow.
INSTANTIATE_TEST_SUITE_P(Sides, GuideDialogArrowTest,
                         ::testing::Values(ArrowCase{GuideDialog::ArrowRight, {347, 76}, {2, 76}},
                                           ArrowCase{GuideDialog::ArrowDown, {126, 197}, {126, 2}},
                                           ArrowCase{GuideDialog::ArrowLeft, {2, 76}, {347, 76}},
                                           ArrowCase{GuideDialog::ArrowUp, {126, 3}, {126, 197}}));

TEST(RapGuideDialogTest, AMovedTopArrowStandsAtItsGivenPlace) {
  // The last argument moves the top arrow: 300 brings its tip to about x 310, while -1 keeps it at
  // about 126. Both places are tested on both cards, so an extra arrow is caught as well as a
  // missing one.
  RapGuideDialog moved(kTitle, kContent, RapGuideDialog::ArrowUp, nullptr, 5, 300);
  RapGuideDialog kept(kTitle, kContent, RapGuideDialog::ArrowUp, nullptr, 5, -1);
  moved.show();
  kept.show();
  const QImage moved_image = RenderOverClear(&moved);
  const QImage kept_image = RenderOverClear(&kept);
  EXPECT_TRUE(Painted(moved_image, {310, 3}));
  EXPECT_FALSE(Painted(moved_image, {126, 3}));
  EXPECT_TRUE(Painted(kept_image, {126, 3}));
  EXPECT_FALSE(Painted(kept_image, {310, 3}));
}

TEST(RapGuideDialogTest, CountsItsStepAndStartsOnTheLast) {
  RapGuideDialog middle(kTitle, kContent, RapGuideDialog::ArrowUp, nullptr, 2, -1);
  RapGuideDialog last(kTitle, kContent, RapGuideDialog::ArrowUp, nullptr, 5, 300);
  middle.show();
  last.show();
  const QString middle_texts = PaintedTextJoined(&middle);
  const QString last_texts = PaintedTextJoined(&last);
  EXPECT_TRUE(middle_texts.contains("2 / 5"));
  EXPECT_TRUE(middle_texts.contains("下一个"));
  EXPECT_TRUE(last_texts.contains("5 / 5"));
  EXPECT_TRUE(last_texts.contains("开始创作"));
  EXPECT_FALSE(last_texts.contains("跳过介绍"));
  // The last bubble also answers with NextGuide, carrying 6, one past the five steps. Whoever
  // listens must take that number as the end.
  QSignalSpy next(&last, &RapGuideDialog::NextGuide);
  Press(&last, {230, 140});
  ASSERT_EQ(next.size(), 1);
  EXPECT_EQ(next.first().first().toInt(), 6);
}

TEST(MarkGuideDialogTest, TheLastBubbleShowsOnlyDoneButKeepsBothPlaces) {
  MarkGuideDialog last(nullptr, true);
  last.SetDialogText("添加标记", "- 在标记轨上双击添加");
  last.show();
  const QString painted = PaintedTextJoined(&last);
  EXPECT_TRUE(painted.contains("添加标记"));
  EXPECT_TRUE(painted.contains("完成"));
  EXPECT_FALSE(painted.contains("跳过介绍"));
  // The skip label is gone, but its place must still close the guide. Each of the two presses
  // sends one signal, which shows that the areas do not overlap at these points.
  QSignalSpy closed(&last, &MarkGuideDialog::SlCloseGuide);
  QSignalSpy next(&last, &MarkGuideDialog::SlNextGuide);
  Press(&last, {160, 150});
  Press(&last, {240, 150});
  EXPECT_EQ(closed.size(), 1);
  EXPECT_EQ(next.size(), 1);
  // The top arrow whatever the step.
  EXPECT_TRUE(Painted(RenderOverClear(&last), {126, 3}));
}

TEST(FunctionGuideDialogTest, AnnouncesTheNewInterfaceWithoutAnArrow) {
  FunctionGuideDialog announcement(nullptr);
  announcement.show();
  EXPECT_EQ(announcement.title(), "全新UI升级");
  EXPECT_TRUE(PaintedTextJoined(&announcement).contains("· 更清晰的布局"));
  const QImage image = RenderOverClear(&announcement);
  // These are the points where a top arrow and a left arrow would be painted.
  EXPECT_FALSE(Painted(image, {126, 3}));
  EXPECT_FALSE(Painted(image, {2, 76}));
  QSignalSpy next(&announcement, &FunctionGuideDialog::SlNextGuide);
  Press(&announcement, {300, 160});
  EXPECT_EQ(next.size(), 1);
}

TEST(FunctionFigureGuideDialogTest, ClosesOnlyFromItsButton) {
  FunctionFigureGuideDialog tools(nullptr);
  tools.show();
  EXPECT_EQ(tools.size(), QSize(310, 360));
  QSignalSpy closed(&tools, &FunctionFigureGuideDialog::SlCloseGuide);
  // A press on the card's body must leave it open.
  Press(&tools, {100, 100});
  EXPECT_EQ(closed.size(), 0);
  Press(&tools, {289, 339});
  EXPECT_EQ(closed.size(), 1);
  EXPECT_TRUE(PaintedTextJoined(&tools).contains("知道了"));
  // The tools picture is drawn: its dark ground shows inside the white card.
  const QImage image = RenderOverClear(&tools);
  EXPECT_NE(image.pixelColor(140, 80), QColor(guide_theme::kCard));
}

// The second point is where the other case's arrow stands: about x 20 on the last page, about x 40
// on page 2.
struct TipCase {
  int index;
  QPoint arrow_inside;
  QPoint arrow_elsewhere;
  const char* counter;
};

class FunctionTipDialogTest : public ::testing::TestWithParam<TipCase> {};

TEST_P(FunctionTipDialogTest, PointsFromItsPageAndCountsIt) {
  const TipCase& shown = GetParam();
  auto parent = test::MakeStandInWindow(QSize(400, 300));
  auto* tip = new FunctionTipDialog("录制完毕后", "选中音符", shown.index, 4, parent.get());
  tip->show();
  // The tip must be embedded in its parent and not be a window of its own, as its position would
  // otherwise be read in screen coordinates.
  EXPECT_FALSE(tip->isWindow());
  const QImage image = RenderOverClear(tip);
  EXPECT_TRUE(Painted(image, shown.arrow_inside));
  EXPECT_FALSE(Painted(image, shown.arrow_elsewhere));
  EXPECT_TRUE(PaintedTextJoined(tip).contains(shown.counter));
}

INSTANTIATE_TEST_SUITE_P(Pages, FunctionTipDialogTest,
                         ::testing::Values(TipCase{4, {20, 8}, {40, 8}, "4/4"},
                                           TipCase{2, {40, 8}, {20, 8}, "2/4"}));

TEST(FunctionTipDialogTest, ReportsOnlyPressesOnItsButton) {
  auto parent = test::MakeStandInWindow(QSize(400, 300));
  auto* tip = new FunctionTipDialog("标题", "内容", 1, 4, parent.get());
  tip->show();
  QSignalSpy closed(tip, &FunctionTipDialog::CloseTip);
  // The tip must ignore presses away from its button, so that a stray click does not move the
  // guide on.
  Press(tip, {100, 100});
  EXPECT_EQ(closed.size(), 0);
  Press(tip, {189, 139});
  EXPECT_EQ(closed.size(), 1);
}

TEST(NoteGuideDialogTest, OnlyTheFirstPageShowsTheKeyboardHint) {
  // The first argument is the page, counted from 0.
  NoteGuideDialog first(0, nullptr);
  NoteGuideDialog second(1, nullptr);
  first.show();
  second.show();
  const QString first_texts = PaintedTextJoined(&first);
  const QString second_texts = PaintedTextJoined(&second);
  EXPECT_TRUE(first_texts.contains("虚拟键盘"));
  EXPECT_FALSE(second_texts.contains("虚拟键盘"));
  EXPECT_TRUE(second_texts.contains("旋律创作完成！"));
  EXPECT_TRUE(second_texts.contains("退出教学"));
  // No text on the second page may use the accent colour. The offending text is added to the
  // failure message, since the loop alone would not tell which one it was.
  for (const test::PaintedText& text : test::PaintedTexts(&second)) {
    EXPECT_NE(text.pen, QColor(guide_theme::kAccent)) << text.text.toStdString();
  }
}

TEST(NoteGuideDialogTest, TheExitPressAcceptsTheCard) {
  NoteGuideDialog card(1, nullptr);
  card.show();
  QSignalSpy accepted(&card, &QDialog::accepted);
  // Same height as the exit button but further left, so it shows that the button does not span the
  // whole card.
  Press(&card, {100, 420});
  EXPECT_EQ(accepted.size(), 0);
  Press(&card, {260, 420});
  EXPECT_EQ(accepted.size(), 1);
}

TEST(NoteGuideDialogTest, DrawsBothLessonPictures) {
  NoteGuideDialog card(0, nullptr);
  card.show();
  const QImage image = RenderOverClear(&card);
  // The roll picture's dark ground and the score strip's digits stand on the white card.
  EXPECT_LT(image.pixelColor(150, 20).lightness(), 100);
  bool score_drawn = false;
  // The exact column of a digit's stroke is not fixed, so the row is scanned from x 20 to 219
  // until one pixel is clearly darker than the white card.
  for (int x = 20; x < 220 && !score_drawn; ++x) {
    score_drawn = image.pixelColor(x, 203).lightness() < 200;
  }
  EXPECT_TRUE(score_drawn);
}

}  // namespace
}  // namespace cantiva
