/*
 * Checks the pan knob and the reverb slider, first as single widgets whose signals are recorded,
 * then inside a head where they change a track. Both follow one pattern: a drag reports while it
 * moves and once more when the button is released, and that last report becomes a step in the undo
 * history. The pan reaches the track at each move, whereas the track's reverb level stays as it
 * was until the release. The preset menu and the reverb switch push their steps at once.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include "head_fixture.h"
#include "song_builder.h"
#include "view/common/menu/picker_menus.h"
#include "view/track/head/focus_clear_line_edit.h"
#include "view/track/head/pan_set_widget.h"
#include "view/track/head/reverb_set_widget.h"
#include "view/track/head/widget_value_indicator.h"

namespace cantiva::test {
namespace {

constexpr QPoint kCentre{11, 11};

class PanReverbTest : public HeadTest {
 protected:
  // The widget has no parent, so the returned pointer owns it. An invalid size, which is the
  // default, leaves the widget at the size it gives itself.
  template <typename Widget>
  std::unique_ptr<Widget> Shown(QSize size = QSize()) {
    auto widget = std::make_unique<Widget>(nullptr);
    if (size.isValid()) widget->resize(size);
    widget->show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(widget.get()));
    return widget;
  }

  // Copies the recorded calls into a plain list, which can be compared with an expected one in a
  // single check.
  static QList<QVariantList> Calls(const QSignalSpy& spy) {
    QList<QVariantList> calls;
    for (const auto& call : spy) calls.append(call);
    return calls;
  }

  // Clicks the menu button and looks for the menu among the top-level widgets. Hidden menus are
  // skipped, so one that was closed earlier is not taken for the new one. Returns null if none is
  // showing; otherwise the menu stays open and the caller closes it.
  MenuSetReverb* OpenPresetMenu(SingerHeadItem& head) {
    QTest::mouseClick(head.form().reverb_menu, Qt::LeftButton);
    EXPECT_FALSE(head.form().reverb_menu->isChecked());
    for (QWidget* widget : QApplication::topLevelWidgets()) {
      if (auto* menu = qobject_cast<MenuSetReverb*>(widget); menu && menu->isVisible()) {
        return menu;
      }
    }
    return nullptr;
  }
};

TEST_F(PanReverbTest, DraggingTheKnobFiftyPixelsRightReportsFiveOnTheRight) {
  auto knob = Shown<PanSetWidget>();
  QSignalSpy reported(knob.get(), &PanSetWidget::CommitValue);
  QTest::mousePress(knob.get(), Qt::LeftButton, {}, kCentre);
  QTest::mouseMove(knob.get(), kCentre + QPoint(50, 0));
  EXPECT_DOUBLE_EQ(knob->pan(), 0.5);
  EXPECT_EQ(knob->indicator()->text(), QStringLiteral("R 5.0"));
  QTest::mouseRelease(knob.get(), Qt::LeftButton, {}, kCentre + QPoint(50, 0));
  // The arguments are whether the value is final, the new value and the value at the press. The
  // knob holds 0.5 while it reports 5.0, ten times as much; 50 px of travel at 0.01 per pixel give
  // that 0.5.
  const QList<QVariantList> expected = {{false, 5.0, 0.0}, {true, 5.0, 0.0}};
  EXPECT_EQ(Calls(reported), expected);
  EXPECT_FALSE(knob->indicator()->isVisible());
}

TEST_F(PanReverbTest, AClickWithoutMovementReportsThePressValueAsFinal) {
  auto knob = Shown<PanSetWidget>();
  knob->setCurPan(-0.3f);
  QSignalSpy reported(knob.get(), &PanSetWidget::CommitValue);
  QTest::mouseClick(knob.get(), Qt::LeftButton, {}, kCentre);
  ASSERT_EQ(reported.count(), 1);
  EXPECT_EQ(reported.at(0).at(0).toBool(), true);
  // The float -0.3f is not exactly -0.3: ten times it misses -3 by about 1.2e-7, which the
  // tolerance of 1e-6 takes in.
  EXPECT_NEAR(reported.at(0).at(1).toDouble(), -3.0, 1e-6);
  EXPECT_NEAR(reported.at(0).at(2).toDouble(), -3.0, 1e-6);
  EXPECT_EQ(knob->indicator()->text(), QStringLiteral("L 3.0"));
}

TEST_F(PanReverbTest, APanTypedIntoTheBoxIsScaledLikeTheKnobs) {
  auto knob = Shown<PanSetWidget>();
  QSignalSpy reported(knob.get(), &PanSetWidget::CommitValue);
  QTest::mouseDClick(knob.get(), Qt::LeftButton, {}, kCentre);
  knob->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(knob.get()));
  ASSERT_TRUE(knob->entry()->hasFocus());
  // The double click may itself have reported something, so the record is emptied and the count
  // below covers the typed value alone.
  reported.clear();
  // The box uses the reported scale: -3 typed becomes -0.3 in the knob and L 3.0 in the indicator.
  knob->entry()->setText("-3");
  QTest::keyClick(knob->entry(), Qt::Key_Return);
  EXPECT_DOUBLE_EQ(knob->pan(), -0.3);
  EXPECT_EQ(knob->indicator()->text(), QStringLiteral("L 3.0"));
  ASSERT_EQ(reported.count(), 1);
  EXPECT_EQ(reported.at(0).at(0).toBool(), true);
  EXPECT_NEAR(reported.at(0).at(1).toDouble(), -3.0, 1e-6);
}

TEST_F(PanReverbTest, TheHeadsKnobMovesTheTrackAtEveryStepAndLeavesOneStep) {
  const auto track = AddSingTrack(work());
  OpenHeads();
  PanSetWidget* knob = head(0).form().pan_set;
  QTest::mousePress(knob, Qt::LeftButton, {}, kCentre);
  // Each move writes the track: 30 px give 3 and 50 px give 5, with the history still empty. The
  // release pushes the one step, and its undo goes back to the value before the press, not to the
  // 3 on the way.
  QTest::mouseMove(knob, kCentre + QPoint(30, 0));
  EXPECT_FLOAT_EQ(track->pan(), 3.0f);
  QTest::mouseMove(knob, kCentre + QPoint(50, 0));
  EXPECT_FLOAT_EQ(track->pan(), 5.0f);
  EXPECT_TRUE(HistoryTexts().isEmpty());
  QTest::mouseRelease(knob, Qt::LeftButton, {}, kCentre + QPoint(50, 0));
  EXPECT_EQ(HistoryTexts(), QStringList{"设置声相：5"});
  Undo();
  EXPECT_EQ(track->pan(), 0.0f);
  EXPECT_DOUBLE_EQ(knob->pan(), 0.0);

  // A click that does not move the knob must push nothing, so index() stays at 0, where the undo
  // left it.
  QTest::mouseClick(knob, Qt::LeftButton, {}, kCentre);
  EXPECT_EQ(index(), 0);
}

TEST_F(PanReverbTest, TheReverbSliderIgnoresTheMouseWhileOff) {
  auto slider = Shown<ReverbSetWidget>(QSize(90, 14));
  QSignalSpy changes(slider.get(), &ReverbSetWidget::ValueChange);
  QSignalSpy commits(slider.get(), &ReverbSetWidget::CommitValue);
  QTest::mousePress(slider.get(), Qt::LeftButton, {}, QPoint(60, 7));
  QTest::mouseMove(slider.get(), QPoint(70, 7));
  QTest::mouseRelease(slider.get(), Qt::LeftButton, {}, QPoint(70, 7));
  EXPECT_EQ(changes.count(), 0);
  EXPECT_EQ(commits.count(), 0);
  EXPECT_FLOAT_EQ(slider->level(), 0.5f);

  slider->SwitchReverb(true);
  QTest::mousePress(slider.get(), Qt::LeftButton, {}, QPoint(60, 7));
  // The press alone reports nothing, even with the slider on. The move then reports -24 as a
  // change, and the release repeats the same value as the commit.
  EXPECT_EQ(changes.count(), 0);
  QTest::mouseMove(slider.get(), QPoint(40, 7));
  QTest::mouseRelease(slider.get(), Qt::LeftButton, {}, QPoint(40, 7));
  ASSERT_EQ(changes.count(), 1);
  EXPECT_FLOAT_EQ(changes.at(0).at(0).toFloat(), -24.0f);
  ASSERT_EQ(commits.count(), 1);
  EXPECT_FLOAT_EQ(commits.at(0).at(0).toFloat(), -24.0f);
}

TEST_F(PanReverbTest, TheLevelDragReachesOnlyTheEngineUntilItEndsAsOneStep) {
  const auto track = AddSingTrack(work());
  track->set_reverb_open(true);
  OpenHeads();
  ReverbSetWidget* slider = head(0).form().reverb_edit;
  // The drag goes from the middle to the last pixel inside the slider, far enough to end above 0
  // from the starting -18.
  const int right = slider->width() - 1;
  QTest::mousePress(slider, Qt::LeftButton, {}, QPoint(right / 2, 6));
  QTest::mouseMove(slider, QPoint(right, 6));
  EXPECT_EQ(track->reverb_db(), -18.0f);
  QTest::mouseRelease(slider, Qt::LeftButton, {}, QPoint(right, 6));
  EXPECT_EQ(HistoryTexts(), QStringList{"设置轨道混响"});
  EXPECT_GT(track->reverb_db(), 0.0f);
  EXPECT_TRUE(track->reverb_is_open());
  Undo();
  EXPECT_EQ(track->reverb_db(), -18.0f);
  EXPECT_EQ(slider->level(), -18.0f);
}

TEST_F(PanReverbTest, ThePresetInUsePushesNothingAndAnotherKeepsTheLevel) {
  const auto track = AddSingTrack(work());
  track->set_reverb_open(true);
  track->set_reverb_type(2);
  track->set_reverb_db(-9.0f);
  OpenHeads();
  EXPECT_EQ(head(0).form().reverb_edit->preset_name(), QStringLiteral("板式1"));
  MenuSetReverb* menu = OpenPresetMenu(head(0));
  ASSERT_NE(menu, nullptr);
  // The choice is emitted in place of a click on an entry. Preset 2 is already set, so no step
  // follows; preset 4 changes the type and has to leave the level at -9.
  emit menu->SelectReverbType(2);
  EXPECT_TRUE(HistoryTexts().isEmpty());
  emit menu->SelectReverbType(4);
  EXPECT_EQ(HistoryTexts(), QStringList{"设置轨道混响"});
  EXPECT_EQ(track->reverb_type(), 4);
  EXPECT_EQ(track->reverb_db(), -9.0f);
  EXPECT_EQ(head(0).form().reverb_edit->preset_name(), QStringLiteral("房间1"));
  menu->close();
}

TEST_F(PanReverbTest, TheSwitchIsOneStepAndAudioHeadsShowNoReverb) {
  const auto track = AddSingTrack(work());
  AddAudioTrack(work());
  OpenHeads();
  QTest::mouseClick(head(0).form().reverb_switch, Qt::LeftButton);
  EXPECT_TRUE(track->reverb_is_open());
  EXPECT_TRUE(head(0).form().reverb_edit->is_on());
  EXPECT_EQ(index(), 1);
  Undo();
  EXPECT_FALSE(track->reverb_is_open());
  EXPECT_FALSE(head(0).form().reverb_switch->isChecked());

  // isHidden tells whether the widget itself was hidden, so the answer does not depend on its
  // parents being on screen.
  EXPECT_FALSE(head(0).form().reverb_edit->isHidden());
  EXPECT_TRUE(head(1).form().reverb_edit->isHidden());
  EXPECT_TRUE(head(1).form().reverb_menu->isHidden());
  EXPECT_TRUE(head(1).form().reverb_switch->isHidden());
}

}  // namespace
}  // namespace cantiva::test
