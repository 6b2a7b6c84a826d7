/*
 * Drives the beginner's tour by mouse presses, from the five opening bubbles through the two
 * lesson cards to the sixth bubble at the play button, checking places, signals and the bright
 * area on the way. The lesson is a dialogue over two service buses: the guide asks for a note on
 * one, and the test plays the piano roll by sending the note's rectangle on the other. Only after
 * that answer does the first card show. Skipping, leaving a card or pressing the play button ends
 * the tour and deletes the widget.
 */
#include <gtest/gtest.h>

#include <QPointer>
#include <QSignalSpy>

#include "bridge_fixture.h"
#include "guide_test_kit.h"
#include "models/module/create_module_service.h"
#include "models/module/piano_module_service.h"
#include "view/guide/beginner_guide_widget.h"
#include "view/guide/guide_dialog.h"
#include "view/guide/note_guide_dialog.h"

namespace cantiva {
namespace {

using test::Press;
using test::ShownChild;

// These three points are measured from the corner of the bubble or card that is pressed, not from
// the window.
constexpr QPoint kNextButton{230, 140};
constexpr QPoint kSkipButton{150, 140};
constexpr QPoint kLessonExit{260, 420};
// The play area, song information, singer dock, track area, piano dock and play button.
const std::vector<QRect> kTargets = {{100, 50, 200, 40},   {400, 50, 200, 40},   {0, 100, 250, 600},
                                     {250, 100, 950, 300}, {250, 400, 950, 400}, {120, 60, 20, 20}};
// Where the roll draws the tutorial note, in its dock.
constexpr QRect kNoteInDock{300, 200, 40, 12};
// The same note in window coordinates: the piano dock starts at (250, 400), so (300, 200) in the
// dock becomes (550, 600), with the size unchanged.
constexpr QRect kNoteInWindow{550, 600, 40, 12};

// The tour over a stand-in window at (0,0), with the buses of its own, on the real transport.
class BeginnerGuideTest : public test::BridgeTest {
 protected:
  BeginnerGuideTest() {
    guide_ = new BeginnerGuideWidget(window_.get());
    // The areas and the size are set before the start, because the first bubble is placed by them.
    guide_->SetTargetRects(kTargets);
    guide_->resize(window_->size());
    guide_->StartGuide(0, 0);
  }

  // Looks up the bubble shown at the moment and gives null if there is none, so tests call it
  // again after each press instead of keeping the pointer.
  GuideDialog* Bubble() const { return ShownChild<GuideDialog>(guide_); }
  NoteGuideDialog* Card() const { return ShownChild<NoteGuideDialog>(guide_); }

  // Presses "下一个" (or "开始创作") on the bubbles until bubble |step| shows.
  void AdvanceTo(int step) {
    while (Bubble() != nullptr && Bubble()->step() < step) Press(Bubble(), kNextButton);
  }

  // Runs the tour up to the first lesson card.
  void StartLesson() {
    // The button of the fifth bubble leads to no further bubble but starts the lesson; the signal
    // sent below is the roll's answer, which brings up the first card.
    AdvanceTo(5);
    Press(Bubble(), kNextButton);
    emit creates_.SnGuideNoteRect(kNoteInDock);
  }

  bool Closed() {
    // The guide goes by a deferred delete, so pending deletes must run before the QPointer can
    // show that it is gone.
    test::RunDeferredDeletes();
    return guide_.isNull();
  }

  // The buses are declared before the window, so they exist when the guide is built and outlive it
  // when the window deletes its children.
  PianoModuleService pianos_;
  ScopedInstanceOverride<PianoModuleService> scoped_pianos_{&pianos_};
  CreateModuleService creates_;
  ScopedInstanceOverride<CreateModuleService> scoped_creates_{&creates_};
  std::unique_ptr<QWidget> window_ = test::MakeStandInWindow();
  QPointer<BeginnerGuideWidget> guide_;
};

TEST_F(BeginnerGuideTest, TheFirstBubbleHangsBelowThePlayArea) {
  ASSERT_NE(Bubble(), nullptr);
  EXPECT_EQ(Bubble()->step(), 1);
  EXPECT_EQ(Bubble()->direction(), GuideDialog::ArrowUp);
  // The play area ends at y = 50 + 40 = 90, and the bubble starts 5 pixels below that.
  EXPECT_EQ(Bubble()->pos(), QPoint(166, 95));
  EXPECT_EQ(guide_->current_rect(), kTargets[0]);
}

struct PlaceCase {
  int step;
  GuideDialog::Direction direction;
  QPoint position;
};

class BeginnerGuidePlaceTest : public BeginnerGuideTest,
                               public ::testing::WithParamInterface<PlaceCase> {};

TEST_P(BeginnerGuidePlaceTest, EachBubbleStandsBesideItsArea) {
  AdvanceTo(GetParam().step);
  ASSERT_NE(Bubble(), nullptr);
  EXPECT_EQ(Bubble()->step(), GetParam().step);
  EXPECT_EQ(Bubble()->direction(), GetParam().direction);
  EXPECT_EQ(Bubble()->pos(), GetParam().position);
  // Steps count from 1 and the areas from 0, so step 3 lights kTargets[2].
  EXPECT_EQ(guide_->current_rect(), kTargets[GetParam().step - 1]);
}

// Each place follows from its area: the singer dock ends at x = 250, where bubble 3 begins, and
// the track area ends at y = 100 + 300 = 400, where bubble 4 begins. Bubble 5 stands above the
// piano dock, so its arrow points down.
INSTANTIATE_TEST_SUITE_P(Steps, BeginnerGuidePlaceTest,
                         ::testing::Values(PlaceCase{2, GuideDialog::ArrowUp, {466, 95}},
                                           PlaceCase{3, GuideDialog::ArrowLeft, {250, 300}},
                                           PlaceCase{4, GuideDialog::ArrowUp, {566, 400}},
                                           PlaceCase{5, GuideDialog::ArrowDown, {566, 200}}));

TEST_F(BeginnerGuideTest, MovingOnAnnouncesTheLaterSteps) {
  QSignalSpy next(guide_.data(), &BeginnerGuideWidget::NextGuide);
  AdvanceTo(5);
  // Getting from bubble 1 to bubble 5 takes four moves but gives three signals: the move to step 2
  // is not announced.
  ASSERT_EQ(next.size(), 3);
  EXPECT_EQ(next[0].first().toInt(), 3);
  EXPECT_EQ(next[1].first().toInt(), 4);
  EXPECT_EQ(next[2].first().toInt(), 5);
}

TEST_F(BeginnerGuideTest, SkippingOnTheThirdBubbleEndsTheTourAtOnce) {
  QSignalSpy next(guide_.data(), &BeginnerGuideWidget::NextGuide);
  QSignalSpy finished(guide_.data(), &BeginnerGuideWidget::GuideFinish);
  AdvanceTo(3);
  Press(Bubble(), kSkipButton);
  EXPECT_EQ(finished.size(), 1);
  // The one signal comes from reaching step 3; skipping announces no further step.
  ASSERT_EQ(next.size(), 1);
  EXPECT_EQ(next[0].first().toInt(), 3);
  EXPECT_TRUE(Closed());
}

TEST_F(BeginnerGuideTest, StartingToCreateAsksTheRollForTheNoteAndLightsIt) {
  QSignalSpy started(&pianos_, &PianoModuleService::StartNoteGuide);
  AdvanceTo(5);
  Press(Bubble(), kNextButton);
  EXPECT_EQ(started.size(), 1);
  EXPECT_EQ(Bubble(), nullptr);
  // Until the roll answers, the piano dock stays bright.
  EXPECT_EQ(guide_->current_rect(), kTargets[4]);
  emit creates_.SnGuideNoteRect(kNoteInDock);
  EXPECT_EQ(guide_->current_rect(), kNoteInWindow);
  ASSERT_NE(Card(), nullptr);
  EXPECT_EQ(Card()->page(), 0);
  EXPECT_EQ(Card()->pos(), QPoint(460, 135));
}

struct DrawCase {
  const char* name;
  std::vector<QPoint> presses;
};

class BeginnerGuideDrawTest : public BeginnerGuideTest,
                              public ::testing::WithParamInterface<DrawCase> {};

TEST_P(BeginnerGuideDrawTest, TheNoteIsInsertedOnceAndTheLyricCardFollows) {
  StartLesson();
  QSignalSpy inserted(&pianos_, &PianoModuleService::InsertGuideNote);
  QSignalSpy lyric(&pianos_, &PianoModuleService::NoteGuideShowEditLyric);
  const std::vector<QPoint>& presses = GetParam().presses;
  // Every press but the last must insert nothing. With a single press on the note the loop does
  // not run at all.
  for (std::size_t i = 0; i + 1 < presses.size(); ++i) {
    Press(guide_, presses[i]);
    EXPECT_EQ(inserted.size(), 0);
  }
  Press(guide_, presses.back());
  EXPECT_EQ(inserted.size(), 1);
  EXPECT_EQ(lyric.size(), 1);
  ASSERT_NE(Card(), nullptr);
  EXPECT_EQ(Card()->page(), 1);
  // The bright area grows upwards over the lyric.
  EXPECT_EQ(guide_->current_rect(), kNoteInWindow.adjusted(0, -35, 0, 0));
  EXPECT_EQ(Card()->pos(), QPoint(460, 100));
  // One more press while the lyric card shows must not insert a second note.
  Press(guide_, {5, 5});
  EXPECT_EQ(inserted.size(), 1);
}

INSTANTIATE_TEST_SUITE_P(Presses, BeginnerGuideDrawTest,
                         ::testing::Values(DrawCase{"ThreeAnywhere", {{5, 5}, {900, 700}, {5, 5}}},
                                           DrawCase{"OneOnTheNote", {{560, 605}}}),
                         [](const ::testing::TestParamInfo<DrawCase>& info) {
                           // GoogleTest accepts only letters, digits and underscores in these
                           // names, so the cases are named without spaces.
                           return info.param.name;
                         });

TEST_F(BeginnerGuideTest, TheLastBubbleWaitsForThePlayButtonAndPlaysFromTheStart) {
  StartLesson();
  // The press on the note leads to the lyric card, and the next one, anywhere, to the last bubble.
  Press(guide_, {560, 605});
  Press(guide_, {5, 5});
  ASSERT_NE(Bubble(), nullptr);
  EXPECT_EQ(Bubble()->step(), 6);
  EXPECT_EQ(Bubble()->pos(), QPoint(10, 85));
  EXPECT_EQ(guide_->current_rect(), kTargets[5]);

  QSignalSpy finished(guide_.data(), &BeginnerGuideWidget::GuideFinish);
  QSignalSpy played(&control_, &AudioControl::ForcePlay);
  Press(guide_, {500, 500});
  EXPECT_EQ(played.size(), 0);
  EXPECT_FALSE(Closed());

  // A position other than 0 makes the rewind visible, and clearing the requests ensures that the
  // last one found comes from the press.
  control_.set_cur_play_time(1.5);
  requests_.clear();
  bool seeked_before_play = false;
  // The state is recorded while ForcePlay is being sent, since after the press it could no longer
  // be told whether the seek came before the play.
  QObject::connect(&control_, &AudioControl::ForcePlay, guide_, [this, &seeked_before_play] {
    seeked_before_play = control_.cur_play_time() == 0.0 && !requests_.isEmpty() &&
                         requests_.last().getType() == WorkRenderingRequestEvent::SeekPos;
  });
  Press(guide_, {125, 65});
  EXPECT_EQ(played.size(), 1);
  EXPECT_TRUE(seeked_before_play);
  EXPECT_EQ(finished.size(), 1);
  EXPECT_TRUE(Closed());
}

TEST_F(BeginnerGuideTest, ExitingEitherLessonCardEndsTheGuide) {
  for (const bool on_second_card : {false, true}) {
    SCOPED_TRACE(on_second_card);
    // Closing deletes the guide, so each round builds its own, and Bubble and Card search
    // whichever one guide_ points to.
    guide_ = new BeginnerGuideWidget(window_.get());
    guide_->SetTargetRects(kTargets);
    guide_->resize(window_->size());
    guide_->StartGuide();
    QSignalSpy finished(guide_.data(), &BeginnerGuideWidget::GuideFinish);
    StartLesson();
    if (on_second_card) Press(guide_, {560, 605});
    ASSERT_NE(Card(), nullptr);
    EXPECT_EQ(Card()->page(), on_second_card ? 1 : 0);
    Press(Card(), kLessonExit);
    EXPECT_EQ(finished.size(), 1);
    EXPECT_TRUE(Closed());
  }
}

TEST_F(BeginnerGuideTest, TheNoteAreaIsOutlinedOnlyWhileTheLessonRuns) {
  // This point is (550, 605), on the left edge of the note area. Moved up by 35 it is (550, 570),
  // above the note's own top at 600, so only the outline of the grown area can reach it.
  const QPoint on_edge = kNoteInWindow.topLeft() + QPoint(0, 5);
  StartLesson();
  EXPECT_EQ(test::RenderOverClear(guide_).pixelColor(on_edge), QColor(Qt::white));
  Press(guide_, {560, 605});
  EXPECT_EQ(test::RenderOverClear(guide_).pixelColor(on_edge + QPoint(0, -35)), QColor(Qt::white));
  Press(guide_, {5, 5});
  EXPECT_NE(test::RenderOverClear(guide_).pixelColor(on_edge + QPoint(0, -35)), QColor(Qt::white));
}

TEST_F(BeginnerGuideTest, TheBrightAreaIsLessDimmedButNotClear) {
  const QImage image = test::RenderOverClear(guide_);
  // The first pixel lies in the lit play area, which spans x 100 to 300 and y 50 to 90, the second
  // well outside it. The guide is drawn over a clear image, so the alpha is that of its own
  // dimming.
  const int inside = qAlpha(image.pixel(200, 70));
  const int outside = qAlpha(image.pixel(600, 500));
  EXPECT_LT(inside, outside);
  EXPECT_GT(inside, 0);
}

}  // namespace
}  // namespace cantiva
