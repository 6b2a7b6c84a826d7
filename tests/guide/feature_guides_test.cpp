#include <gtest/gtest.h>

#include <QKeySequence>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <functional>

#include "guide_test_kit.h"
#include "models/module/piano_module_service.h"
#include "models/module/track_module_service.h"
#include "util/scoped_instance_override.h"
#include "view/edit/audio/audio_control.h"
#include "view/guide/function_figure_guide_dialog.h"
#include "view/guide/function_guide_dialog.h"
#include "view/guide/function_guide_widget.h"
#include "view/guide/function_tip_dialog.h"
#include "view/guide/function_update_dialog.h"
#include "view/guide/midi_record_guide_widget.h"
#include "view/guide/rap_guide_dialog.h"
#include "view/guide/rap_guide_widget.h"
#include "view/piano/keys/keyboard_piano.h"
#include "view/track/scene/track_state.h"
#include "works/bean/singer_center.h"

namespace cantiva {
namespace {

using test::Press;
using test::ShownChild;

// Points are in the pressed card's own coordinates. The announcement and the rap bubbles share the
// first two, so moving a button in either card breaks tests here.
constexpr QPoint kNextButton{230, 140};
constexpr QPoint kSkipButton{150, 140};
constexpr QPoint kTipButton{160, 130};

// ---- New interface ----------------------------------------------------------------------

class FunctionGuideTest : public ::testing::Test {
 protected:
  FunctionGuideTest() {
    guide_ = new FunctionGuideWidget(window_.get());
    guide_->resize(window_->size());
    guide_->StartFunctionDialog();
  }

  // Built before the constructor body runs. It owns the guide through Qt's parent link, so guide_
  // needs no delete.
  std::unique_ptr<QWidget> window_ = test::MakeStandInWindow();
  FunctionGuideWidget* guide_;
};

TEST_F(FunctionGuideTest, TheToolsCardFollowsTheAnnouncementAndEndsTheGuide) {
  ASSERT_NE(ShownChild<FunctionGuideDialog>(guide_), nullptr);
  Press(ShownChild<FunctionGuideDialog>(guide_), kNextButton);
  EXPECT_EQ(ShownChild<FunctionGuideDialog>(guide_), nullptr);
  // Kept across the next press, because a lookup of shown children no longer finds the card once
  // it hides.
  auto* tools = ShownChild<FunctionFigureGuideDialog>(guide_);
  ASSERT_NE(tools, nullptr);
  EXPECT_TRUE(guide_->isVisible());
  Press(tools, {250, 320});
  EXPECT_FALSE(tools->isVisible());
  EXPECT_FALSE(guide_->isVisible());
}

// Skipping must end the whole guide: an overlay left visible would go on covering the window.
TEST_F(FunctionGuideTest, SkippingTheAnnouncementShowsNoToolsCard) {
  Press(ShownChild<FunctionGuideDialog>(guide_), kSkipButton);
  EXPECT_EQ(ShownChild<FunctionFigureGuideDialog>(guide_), nullptr);
  EXPECT_FALSE(guide_->isVisible());
}

// ---- MIDI keyboard and recording --------------------------------------------------------

constexpr QPoint kQuantizeButton{600, 500};
constexpr QPoint kRecordButton{300, 20};
// The on-screen keyboard's white key under the computer key "A", at its first octave.
constexpr QPoint kKeyboardKeyA{128, 150};
constexpr int kKeyboardKeyAPitch = 55;

// Member order matters. The control is installed before the window and the guide exist, and it
// outlives both, since members are destroyed in reverse. guide_ is a QPointer because the guide
// deletes itself after its last tip, and the test must be able to see that.
class MidiGuideTest : public ::testing::Test {
 protected:
  MidiGuideTest() {
    guide_ = new MidiRecordGuideWidget(kQuantizeButton, kRecordButton, window_.get());
    guide_->resize(window_->size());
    guide_->StartGuide();
  }

  FunctionUpdateDialog* Notice() const { return ShownChild<FunctionUpdateDialog>(guide_); }
  FunctionTipDialog* Tip() const { return ShownChild<FunctionTipDialog>(guide_); }
  KeyboardPiano* Keyboard() const { return ShownChild<KeyboardPiano>(guide_); }

  AudioControl control_;
  ScopedInstanceOverride<AudioControl> scoped_control_{&control_};
  std::unique_ptr<QWidget> window_ = test::MakeStandInWindow();
  QPointer<MidiRecordGuideWidget> guide_;
};

TEST_F(MidiGuideTest, TheNoticeNamesTheKeyboardShortcut) {
  ASSERT_NE(Notice(), nullptr);
  EXPECT_EQ(Notice()->size(), QSize(520, 210));
  // The expected text is built at run time because native shortcut text differs by platform:
  // Ctrl+K on Windows and Linux, the Command symbol with K on macOS.
  const QString shortcut = QKeySequence(Qt::CTRL | Qt::Key_K).toString(QKeySequence::NativeText);
  EXPECT_TRUE(Notice()
                  ->findChild<QLabel*>("notice_message_")
                  ->text()
                  .contains("（快捷键 " + shortcut + "）"));
  EXPECT_EQ(Tip(), nullptr);
}

class MidiNoticeCloseTest : public MidiGuideTest,
                            public ::testing::WithParamInterface<const char*> {};

TEST_P(MidiNoticeCloseTest, EveryWayOfClosingTheNoticeLeadsToTheFirstTip) {
  // The spy must be attached before the click, since Notice() finds nothing afterwards. All three
  // buttons, the try button included, are expected to end in a rejection.
  QSignalSpy rejected(Notice(), &QDialog::rejected);
  QTest::mouseClick(Notice()->findChild<QPushButton*>(GetParam()), Qt::LeftButton);
  EXPECT_EQ(rejected.size(), 1);
  EXPECT_EQ(Notice(), nullptr);
  ASSERT_NE(Tip(), nullptr);
  EXPECT_EQ(Tip()->index(), 1);
  EXPECT_EQ(Tip()->pos(), QPoint(600 + 260, 400 + 150));
  ASSERT_NE(Keyboard(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Buttons, MidiNoticeCloseTest,
                         ::testing::Values("notice_close_btn_", "notice_cancel_btn_",
                                           "notice_try_btn_"));

TEST_F(MidiGuideTest, TheKeyboardPlaysThroughTheTransport) {
  Notice()->reject();
  // The spy watches the fixture's own control, which the override has made the shared instance, so
  // a key that bypassed the transport would record nothing. The press must arrive first with true,
  // then the release with false.
  QSignalSpy midi(&control_, &AudioControl::MidiInput);
  QTest::mousePress(Keyboard(), Qt::LeftButton, Qt::NoModifier, kKeyboardKeyA);
  QTest::mouseRelease(Keyboard(), Qt::LeftButton, Qt::NoModifier, kKeyboardKeyA);
  ASSERT_EQ(midi.size(), 2);
  EXPECT_EQ(midi[0], (QList<QVariant>{kKeyboardKeyAPitch, true}));
  EXPECT_EQ(midi[1], (QList<QVariant>{kKeyboardKeyAPitch, false}));
}

TEST_F(MidiGuideTest, EscapeOnTheNoticeAlsoLeadsToTheFirstTip) {
  QTest::keyClick(Notice(), Qt::Key_Escape);
  EXPECT_EQ(Notice(), nullptr);
  ASSERT_NE(Tip(), nullptr);
  EXPECT_EQ(Tip()->index(), 1);
}

// One way of dismissing the first tip: by its button, or by closing the keyboard beside it.
struct FirstTipWay {
  // Becomes the test's name suffix, so it must be unique and hold only letters, digits or
  // underscores.
  const char* name;
  // Decides whether KeyboardHide is expected once or not at all.
  bool closes_keyboard;
  std::function<void(KeyboardPiano*, FunctionTipDialog*)> dismiss;
};

class MidiFirstTipTest : public MidiGuideTest, public ::testing::WithParamInterface<FirstTipWay> {};

TEST_P(MidiFirstTipTest, ClosingTheKeyboardMovesOnAsTheTipButtonDoes) {
  Notice()->reject();
  // Both pointers are taken before the dismissal, as the lookups skip hidden widgets. They are
  // read again afterwards, so the guide may hide these widgets but must not delete them at once.
  KeyboardPiano* keyboard = Keyboard();
  FunctionTipDialog* first = Tip();
  QSignalSpy keyboard_hidden(keyboard, &KeyboardPiano::KeyboardHide);
  GetParam().dismiss(keyboard, first);
  EXPECT_FALSE(first->isVisible());
  EXPECT_FALSE(keyboard->isVisible());
  // The signal reports a keyboard closed by itself. When the tip button takes the keyboard away,
  // it hides without the signal.
  EXPECT_EQ(keyboard_hidden.count(), GetParam().closes_keyboard ? 1 : 0);
  ASSERT_NE(Tip(), nullptr);
  EXPECT_EQ(Tip()->index(), 2);
  // The record button at (300, 20) puts the tip at (270, 40).
  EXPECT_EQ(Tip()->pos(), kRecordButton + QPoint(-30, 20));
  // Only one second tip, however the first went.
  int second_tips = 0;
  // findChildren also returns hidden widgets, so a duplicate tip is counted even if it is not the
  // one on show.
  for (FunctionTipDialog* tip : guide_->findChildren<FunctionTipDialog*>()) {
    if (tip->index() == 2) ++second_tips;
  }
  EXPECT_EQ(second_tips, 1);
}

INSTANTIATE_TEST_SUITE_P(
    Ways, MidiFirstTipTest,
    ::testing::Values(
        FirstTipWay{"KeyboardClosed", true,
                    [](KeyboardPiano* keyboard, FunctionTipDialog*) {
                      keyboard->findChild<QPushButton*>(QStringLiteral("keyboard_close"))->click();
                    }},
        FirstTipWay{"KeyboardClosedByTheWindowSystem", true,
                    [](KeyboardPiano* keyboard, FunctionTipDialog*) { keyboard->close(); }},
        FirstTipWay{"TipButton", false,
                    [](KeyboardPiano*, FunctionTipDialog* tip) { Press(tip, kTipButton); }}),
    [](const ::testing::TestParamInfo<FirstTipWay>& info) { return info.param.name; });

TEST_F(MidiGuideTest, EscapeOnTheKeyboardKeepsItAndTheFirstTip) {
  Notice()->reject();
  KeyboardPiano* keyboard = Keyboard();
  QSignalSpy keyboard_hidden(keyboard, &KeyboardPiano::KeyboardHide);
  QTest::keyClick(keyboard, Qt::Key_Escape);
  EXPECT_TRUE(keyboard->isVisible());
  EXPECT_EQ(keyboard_hidden.count(), 0);
  ASSERT_NE(Tip(), nullptr);
  EXPECT_EQ(Tip()->index(), 1);
}

TEST_F(MidiGuideTest, TheLastTipsPointAtTheRecordAndQuantizeButtonsThenClose) {
  Notice()->reject();
  Press(Tip(), kTipButton);
  Press(Tip(), kTipButton);
  ASSERT_NE(Tip(), nullptr);
  EXPECT_EQ(Tip()->index(), 3);
  EXPECT_EQ(Tip()->pos(), kRecordButton + QPoint(-30, 20));
  Press(Tip(), kTipButton);
  ASSERT_NE(Tip(), nullptr);
  EXPECT_EQ(Tip()->index(), 4);
  EXPECT_EQ(Tip()->pos(), kQuantizeButton + QPoint(-10, 50));
  Press(Tip(), kTipButton);
  // The guide's deletion is only queued by the last press, and no event loop runs here to carry it
  // out. The QPointer becomes null once the queued deletion has been delivered.
  test::RunDeferredDeletes();
  EXPECT_TRUE(guide_.isNull());
}

TEST_F(MidiGuideTest, TheOverlayKeepsPressesFromTheWindow) {
  QMouseEvent press(QEvent::MouseButtonPress, QPointF(50, 50), QPointF(50, 50), Qt::LeftButton,
                    Qt::LeftButton, Qt::NoModifier);
  // A new event starts out accepted, so it is cleared first. Acceptance afterwards then proves
  // that the overlay took the press instead of letting it pass to the window below.
  press.ignore();
  QCoreApplication::sendEvent(guide_, &press);
  EXPECT_TRUE(press.isAccepted());
}

// ---- Rap and material library -----------------------------------------------------------

// The rap singer's row, the add-track button, the piano dock twice, the material button and
// the material dock.
const std::vector<QRect> kRapTargets = {{0, 200, 250, 60},    {20, 120, 20, 20},
                                        {250, 400, 950, 400}, {250, 400, 950, 400},
                                        {1000, 10, 30, 30},   {900, 100, 300, 600}};

class RapGuideTest : public ::testing::Test {
 protected:
  RapGuideTest() {
    auto rapper = std::make_shared<AISinger>();
    // The guide finds the singer to name by this id, so the singer must be in the center before
    // StartGuide.
    rapper->setHashId(TrackState::kDefaultRapSingerId);
    // The name holds markup on purpose, to show that it is painted literally and not read as rich
    // text.
    rapper->setName("<b>阿飞</b>");
    singers_.AddSinger(rapper);
    guide_ = new RapGuideWidget(window_.get());
    guide_->SetTargetRects(kRapTargets);
    guide_->resize(window_->size());
    guide_->StartGuide();
  }

  RapGuideDialog* Bubble() const { return ShownChild<RapGuideDialog>(guide_); }

  // Moves forward only. It does nothing when the guide already stands at or past the step, and it
  // stops if the guide ends.
  void AdvanceTo(int step) {
    while (Bubble() != nullptr && Bubble()->step() < step) Press(Bubble(), kNextButton);
  }

  SingerCenter singers_;
  ScopedInstanceOverride<SingerCenter> scoped_singers_{&singers_};
  TrackModuleService tracks_;
  ScopedInstanceOverride<TrackModuleService> scoped_tracks_{&tracks_};
  PianoModuleService pianos_;
  ScopedInstanceOverride<PianoModuleService> scoped_pianos_{&pianos_};
  // The spies are built after the services they watch and before the constructor body starts the
  // guide, so signals sent during StartGuide would be counted too.
  QSignalSpy track_ops_{&tracks_, &TrackModuleService::SnMaterialGuideOp};
  QSignalSpy piano_ops_{&pianos_, &PianoModuleService::SnMaterialGuideOp};
  std::unique_ptr<QWidget> window_ = test::MakeStandInWindow();
  QPointer<RapGuideWidget> guide_;
};

struct RapPlaceCase {
  int step;
  RapGuideDialog::Direction direction;
  QPoint position;
  // The arrow's place along the top edge, or -1 to leave it at its usual place.
  int arrow_x;
};

class RapGuidePlaceTest : public RapGuideTest,
                          public ::testing::WithParamInterface<RapPlaceCase> {};

TEST_P(RapGuidePlaceTest, EachBubbleStandsBesideItsArea) {
  AdvanceTo(GetParam().step);
  ASSERT_NE(Bubble(), nullptr);
  EXPECT_EQ(Bubble()->step(), GetParam().step);
  EXPECT_EQ(Bubble()->direction(), GetParam().direction);
  EXPECT_EQ(Bubble()->pos(), GetParam().position);
  EXPECT_EQ(Bubble()->arrow_x(), GetParam().arrow_x);
}

// Positions follow from kRapTargets. At step 2 the bubble's x of -96 plus the usual arrow tip at
// about 126 gives 30, the middle of the add-track button, which spans 20 to 40; the bubble may
// therefore start left of the overlay. At step 5 the y of 40 is the material button's lower edge,
// 10 + 30, and 710 + 300 = 1010 falls within the button's width.
INSTANTIATE_TEST_SUITE_P(
    Steps, RapGuidePlaceTest,
    ::testing::Values(RapPlaceCase{1, RapGuideDialog::ArrowLeft, {255, 170}, -1},
                      RapPlaceCase{2, RapGuideDialog::ArrowUp, {-96, 145}, -1},
                      RapPlaceCase{3, RapGuideDialog::ArrowDown, {484, 200}, -1},
                      RapPlaceCase{4, RapGuideDialog::ArrowUp, {709, 435}, -1},
                      RapPlaceCase{5, RapGuideDialog::ArrowUp, {710, 40}, 300}));

TEST_F(RapGuideTest, TheFirstTitleNamesTheRapSingerAsPlainText) {
  ASSERT_NE(Bubble(), nullptr);
  EXPECT_EQ(Bubble()->title(), "新增说唱歌手【<b>阿飞</b>】");
  EXPECT_TRUE(test::PaintedTextJoined(Bubble()).contains("新增说唱歌手【<b>阿飞</b>】"));
}

TEST_F(RapGuideTest, TheDemonstrationTrackAndTrendPanelComeAndGoWithTheGuide) {
  AdvanceTo(2);
  ASSERT_EQ(track_ops_.size(), 1);
  EXPECT_TRUE(track_ops_[0].first().toBool());
  EXPECT_EQ(piano_ops_.size(), 0);
  AdvanceTo(4);
  ASSERT_EQ(piano_ops_.size(), 1);
  EXPECT_TRUE(piano_ops_[0].first().toBool());
  AdvanceTo(5);
  EXPECT_EQ(Bubble()->step(), 5);
  // Going on from the last step ends the guide, which must take back both switches: one true and
  // one false for each service in all.
  Press(Bubble(), kNextButton);
  ASSERT_EQ(track_ops_.size(), 2);
  ASSERT_EQ(piano_ops_.size(), 2);
  EXPECT_FALSE(track_ops_[1].first().toBool());
  EXPECT_FALSE(piano_ops_[1].first().toBool());
  test::RunDeferredDeletes();
  EXPECT_TRUE(guide_.isNull());
}

// Both services get a false although neither was sent a true, so their handlers must cope with
// being switched off while already off.
TEST_F(RapGuideTest, SkippingAtTheFirstStepStillSwitchesBothOff) {
  Press(Bubble(), kSkipButton);
  ASSERT_EQ(track_ops_.size(), 1);
  ASSERT_EQ(piano_ops_.size(), 1);
  EXPECT_FALSE(track_ops_[0].first().toBool());
  EXPECT_FALSE(piano_ops_[0].first().toBool());
}

TEST_F(RapGuideTest, TheLastStepLightsTheMaterialButtonAndDock) {
  AdvanceTo(5);
  const QImage image = test::RenderOverClear(guide_);
  // Over a clear image the alpha is the overlay's own shade, and a lit area has less of it. The
  // reference point (600, 300) lies outside both lit areas and left of the bubble. The last point
  // checked, (260, 500), is in the piano dock, which was a target of earlier steps and must be dim
  // again.
  const int dimmed = qAlpha(image.pixel(600, 300));
  EXPECT_LT(qAlpha(image.pixel(1010, 20)), dimmed);
  EXPECT_LT(qAlpha(image.pixel(1000, 400)), dimmed);
  EXPECT_EQ(qAlpha(image.pixel(260, 500)), dimmed);
}

}  // namespace
}  // namespace cantiva
