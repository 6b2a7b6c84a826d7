/*
 * Tests the volume fader by mouse, by typed text and by its pixels, and measures the result in the
 * rendered audio. A test opens the view, builds a fader for one track or, with a null track, for
 * the master, and then checks the gain, the indicator and the undo history. The gain changes from
 * the press onwards, but the step goes into the history at the release, or at Return for a typed
 * value.
 */
#include "view/track/head/volume_set_widget.h"

#include <gtest/gtest.h>

#include <QTest>
#include <span>

#include "head_fixture.h"
#include "signal_measures.h"
#include "song_builder.h"
#include "view/track/head/base_track_head_widget_factory.h"
#include "view/track/head/focus_clear_line_edit.h"
#include "view/track/head/widget_value_indicator.h"

namespace cantiva::test {
namespace {

// The middle row of the 18 px high fader, where the presses land.
constexpr int kRow = 9;
// Colours without an alpha byte, to match what Pixel returns.
constexpr QRgb kSilenced = 0x535659;
constexpr QRgb kClip = 0xD13D19;

// An 80 px fader on the song's first track (or the master), shown on its own.
class VolumeSetWidgetTest : public HeadTest {
 protected:
  // A second call replaces the former fader. The asserts here and in Type leave only the helper,
  // so a test goes on after one fails.
  void MakeFader(const std::shared_ptr<Track>& track) {
    fader_ = std::make_unique<VolumeSetWidget>(state_.get(), track, nullptr);
    fader_->resize(80, 18);
    fader_->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(fader_.get()));
  }

  // Types into the entry that a double click opens and leaves it with Return.
  void Type(const QString& text) {
    QTest::mouseDClick(fader_.get(), Qt::LeftButton, {}, QPoint(5, kRow));
    fader_->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(fader_.get()));
    FocusClearLineEdit* entry = fader_->entry();
    ASSERT_TRUE(entry->isVisible());
    ASSERT_TRUE(entry->hasFocus());
    entry->setText(text);
    QTest::keyClick(entry, Qt::Key_Return);
  }

  // grab() paints the widget afresh, so no paint event has to be awaited, and the mask drops the
  // alpha byte.
  QRgb Pixel(int x, int y) const { return fader_->grab().toImage().pixel(x, y) & 0xFFFFFF; }

  // Plays from the start of the song each time, so that two calls measure the same stretch. Of the
  // kRate frames rendered the first tenth is skipped, and the RMS of channel 0 is taken over the
  // half that follows, from 0.1 to 0.6 of the whole.
  double PlayedLevel() {
    control_.Seek(0.0, false);
    control_.Play();
    devices().startTap(kRate);
    EXPECT_EQ(render(kRate), kRate);
    control_.Pause();
    const std::vector<float> left = devices().tap(0);
    return Rms(std::span<const float>(left).subspan(kRate / 10, kRate / 2));
  }

  std::unique_ptr<VolumeSetWidget> fader_;
};

TEST_F(VolumeSetWidgetTest, TheHandlePlacesTheWorkedLevelsAndAPressAtTheLeftSetsTheCurve) {
  const auto track = AddSingTrack(work());
  OpenView();
  MakeFader(track);
  // The scale is not even: from -24 to 0 the handle travels 28 px, while the 6 above 0 take 10 px.
  EXPECT_EQ(fader_->getPaintXForLevel(0), 59);
  EXPECT_EQ(fader_->getPaintXForLevel(6), 69);
  EXPECT_EQ(fader_->getPaintXForLevel(-24), 31);
  QTest::mousePress(fader_.get(), Qt::LeftButton, {}, QPoint(2, kRow));
  EXPECT_NEAR(track->volume(), -62.3, 0.05);
  EXPECT_TRUE(HistoryTexts().isEmpty());
  QTest::mouseRelease(fader_.get(), Qt::LeftButton, {}, QPoint(2, kRow));
  EXPECT_EQ(HistoryTexts().size(), 1);
}

TEST_F(VolumeSetWidgetTest, AClickOnTheHandleLeavesOneStepThatChangesNothing) {
  const auto track = AddSingTrack(work());
  OpenView();
  MakeFader(track);
  const float gain = track->volume();
  // A press on the handle must not make it jump to that pixel's own level, so the gain stays
  // exactly equal. The click still pushes a step, with the unchanged 0.7 in its text.
  const QPoint on_handle = fader_->getSliderRect().center();
  QTest::mouseClick(fader_.get(), Qt::LeftButton, {}, on_handle);
  EXPECT_EQ(HistoryTexts(), QStringList{"设置响度：0.7"});
  EXPECT_EQ(track->volume(), gain);
  Undo();
  EXPECT_EQ(track->volume(), gain);
}

TEST_F(VolumeSetWidgetTest, AClickLeftOfTheHandleSetsTheGainThereAndUndoRestoresIt) {
  const auto track = AddSingTrack(work());
  OpenView();
  MakeFader(track);
  // x 45 is halfway between 31, the place of -24, and 59, the place of 0, which gives -12.
  QTest::mouseClick(fader_.get(), Qt::LeftButton, {}, QPoint(45, kRow));
  EXPECT_NEAR(track->volume(), -12, 1e-4);
  EXPECT_EQ(index(), 1);
  Undo();
  EXPECT_FLOAT_EQ(track->volume(), 0.7f);
}

TEST_F(VolumeSetWidgetTest, DraggingToTheLeftEndGivesTheBottomAndTheIndicatorShowsInfinity) {
  const auto track = AddSingTrack(work());
  OpenView();
  MakeFader(track);
  QTest::mousePress(fader_.get(), Qt::LeftButton, {}, QPoint(40, kRow));
  EXPECT_TRUE(fader_->indicator()->isVisible());
  EXPECT_EQ(fader_->indicator()->text(), QString::number(track->volume(), 'f', 1));
  // The text is already -∞ at x 1; the bottom value of -70 is checked at x 0, the very edge.
  QTest::mouseMove(fader_.get(), QPoint(1, kRow));
  EXPECT_EQ(fader_->indicator()->text(), QStringLiteral("-∞"));
  QTest::mouseMove(fader_.get(), QPoint(0, kRow));
  EXPECT_EQ(track->volume(), -70.0f);
  QTest::mouseRelease(fader_.get(), Qt::LeftButton, {}, QPoint(0, kRow));
  EXPECT_FALSE(fader_->indicator()->isVisible());
  EXPECT_EQ(index(), 1);
  // The undo returns to the gain before the press and skips the levels the drag passed through.
  Undo();
  EXPECT_FLOAT_EQ(track->volume(), 0.7f);
}

TEST_F(VolumeSetWidgetTest, TypedValuesAreClampedAndATextThatIsNoNumberIsZero) {
  const auto track = AddSingTrack(work());
  OpenView();
  MakeFader(track);
  // Values beyond the range end at 6 and -70. The text abc counts as 0 and is still committed, so
  // the four texts leave four steps.
  const struct {
    const char* text;
    float gain;
  } cases[] = {{"12", 6.0f}, {"-3.5", -3.5f}, {"abc", 0.0f}, {"-200", -70.0f}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    Type(QString::fromUtf8(c.text));
    EXPECT_FALSE(fader_->entry()->isVisible());
    EXPECT_EQ(track->volume(), c.gain);
  }
  EXPECT_EQ(HistoryTexts().size(), 4);
}

// The volume command keeps no pointer to the track view: the view and the track's head may be
// made again before it is undone or redone, and then it is the new view that refreshes the head.
TEST_F(VolumeSetWidgetTest, ATypedVolumeIsUndoneAndRedoneAfterTheTrackViewIsMadeAgain) {
  const auto track = AddSingTrack(work());
  const float before = track->volume();
  OpenHeads();
  MakeFader(track);
  Type(QStringLiteral("-6"));
  ASSERT_EQ(track->volume(), -6.0f);

  // The widgets that were given state_ go before state_ itself. The song and its history stay, so
  // the typed step can still be undone.
  fader_.reset();
  heads_.clear();
  widget_.reset();
  state_.reset();
  state_ = std::make_unique<TrackState>(view_clipboard_);
  heads_.emplace_back(BaseTrackHeadWidgetFactory::create(track, state_.get(), nullptr));
  // The spy watches the new state, so the two signals, one for the undo and one for the redo,
  // cannot come from the old one.
  QSignalSpy refreshed(state_.get(), &TrackStateInterface::SnTrackParamsUpdate);

  Undo();
  EXPECT_EQ(track->volume(), before);
  Redo();
  EXPECT_EQ(track->volume(), -6.0f);
  ASSERT_EQ(refreshed.count(), 2);
  EXPECT_EQ(refreshed.at(0).at(0).value<std::shared_ptr<const Track>>(), track);
  EXPECT_EQ(refreshed.at(1).at(0).value<std::shared_ptr<const Track>>(), track);
}

TEST_F(VolumeSetWidgetTest, AnAudioTrackAtMinusSixDecibelsPlaysAtHalfTheLevel) {
  const auto clips = AddAudioTrack(work());
  clips->set_volume(0.0f);
  AddAudioPattern(*clips, 0, 1920, QString::fromStdString(MakeToneWav("a.wav")));
  OpenView();
  MakeFader(clips);
  const double full = PlayedLevel();
  // Without this floor a silent render would pass, since half of nothing is nothing.
  ASSERT_GT(full, 0.05);
  // 10^(-6.02/20) is about 0.5, so the RMS must halve, give or take 2% of the full level.
  Type(QStringLiteral("-6.02"));
  EXPECT_NEAR(PlayedLevel(), full / 2, full * 0.02);
  Undo();
  EXPECT_EQ(clips->volume(), 0.0f);
  EXPECT_NEAR(PlayedLevel(), full, full * 0.02);
}

TEST_F(VolumeSetWidgetTest, TheMasterFaderEditsTheMasterVolume) {
  OpenView();
  MakeFader(nullptr);
  EXPECT_EQ(fader_->trackGain(), 1.0f);
  QTest::mouseClick(fader_.get(), Qt::LeftButton, {}, QPoint(45, kRow));
  EXPECT_NEAR(work().master().volume(), -12, 1e-4);
  EXPECT_EQ(HistoryTexts().size(), 1);
  EXPECT_TRUE(HistoryTexts().at(0).startsWith(QStringLiteral("设置整体响度")));
  Undo();
  EXPECT_EQ(work().master().volume(), 1.0f);
}

// Counts the paints a widget receives.
class PaintCounter : public QObject {
 public:
  int paints = 0;

 protected:
  bool eventFilter(QObject* /*watched*/, QEvent* event) override {
    if (event->type() == QEvent::Paint) ++paints;
    // False lets the event go on to the widget, which still paints.
    return false;
  }
};

// Undo and redo change the master's gain without the fader: it repaints on the song's change.
TEST_F(VolumeSetWidgetTest, TheMasterFaderRepaintsWhenUndoChangesTheMasterVolume) {
  OpenView();
  MakeFader(nullptr);
  QTest::mouseClick(fader_.get(), Qt::LeftButton, {}, QPoint(45, kRow));
  // Paints left over from the click are handled before the counter is installed, so those counted
  // come after it. A repaint may only be queued, hence the events are run once more after the
  // undo.
  QCoreApplication::processEvents();
  PaintCounter counter;
  fader_->installEventFilter(&counter);
  Undo();
  QCoreApplication::processEvents();
  EXPECT_EQ(work().master().volume(), 1.0f);
  EXPECT_GE(counter.paints, 1);
}

TEST_F(VolumeSetWidgetTest, AboveFullScaleLightsTheClipLamp) {
  const auto track = AddSingTrack(work());
  OpenView();
  MakeFader(track);
  // The lamp needs more than 1.0 in either channel: 1.01 on the right lights it, exactly 1.0 in
  // both does not. The last case follows a lit one, so the lamp also has to go out again.
  const struct {
    float left;
    float right;
    bool lit;
  } cases[] = {{0.5f, 0.5f, false}, {1.2f, 0.5f, true}, {0.5f, 1.01f, true}, {1.0f, 1.0f, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.left << " " << c.right);
    fader_->SetData(c.left, c.right);
    EXPECT_EQ(Pixel(70, 8) == kClip, c.lit);
  }
}

TEST_F(VolumeSetWidgetTest, ASilencedTracksMeterIsGreyButTheMastersNeverIs) {
  const auto track = AddSingTrack(work());
  const auto other = AddSingTrack(work());
  OpenView();
  MakeFader(track);
  fader_->SetData(0.5f, 0.5f);
  EXPECT_NE(Pixel(10, 6), kSilenced);
  // The solo of the other track silences this one without its own mute being set.
  other->set_solo(true);
  fader_->SetData(0.5f, 0.5f);
  EXPECT_EQ(Pixel(10, 6), kSilenced);
  EXPECT_EQ(Pixel(10, 10), kSilenced);

  // The other track is still soloed here, so the master is tested under the same condition that
  // greyed the track's meter.
  MakeFader(nullptr);
  fader_->SetData(0.5f, 0.5f);
  EXPECT_NE(Pixel(10, 6), kSilenced);
}

}  // namespace
}  // namespace cantiva::test
