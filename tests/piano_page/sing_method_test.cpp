/*
 * Checks the selector of singing methods in the tool bar, from the stored method to the dialog
 * that confirms a switch. Choosing another entry opens a dialog, which a ModalAnswerer set up
 * beforehand answers; the result is then read from the pattern, the selector's text and the tracks
 * announced through SnSyncTrack. A switch either changes the pattern alone or also adds a track
 * that keeps the old notes and pitch. Changing the singer through an undoable command moves the
 * selector too.
 */
#include <QAction>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>

#include "modal_answerer.h"
#include "models/module/track_module_service.h"
#include "page_fixture.h"
#include "view/piano/roll/piano_state.h"
#include "view/undo/command/track_head_cmds.h"
#include "works/bean/ai_singer.h"
#include "works/bean/curve/curve_type.h"
#include "works/bean/singing_method.h"

namespace cantiva::test {

namespace {

// Opens a pattern of singer "s1" with method "m1" and one drawn pitch value, and adds a second
// singer "s2" whose single method is "n1". The pattern is prepared before Open, so the selector is
// filled from the finished data.
class SingMethodTest : public PageTest {
 protected:
  SingMethodTest() {
    auto singer = std::make_shared<AISinger>();
    singer->setHashId(QStringLiteral("s2"));
    auto method = std::make_shared<SingingMethod>();
    method->setId(QStringLiteral("n1"));
    method->setName(QStringLiteral("说唱"));
    singer->addSingMethod(method);
    singers_.AddSinger(singer);
    pattern_->set_sing_method_id(QStringLiteral("m1"));
    pattern_->SetCurveValue(CurveType::kPitch, 10, 61.5f);
    Open(track_, pattern_);
  }

  QList<QAction*> Entries() const { return form().sing_method->menu()->actions(); }
  // Looks the entry up afresh on each call, since a singer change replaces the entries. Null when
  // no entry has that text.
  QAction* Entry(const QString& name) const {
    for (QAction* action : Entries()) {
      if (action->text() == name) return action;
    }
    return nullptr;
  }
  QString Shown() const { return form().sing_method->text(); }
  // The switch dialog's option, ticked.
  static void KeepOption(QWidget* dialog) {
    // Found by object name, so renaming the button in the dialog breaks this helper.
    dialog->findChild<QRadioButton*>(QStringLiteral("radioButton"))->click();
  }

  // Member initialisers run before the constructor's body, so the spy also counts a track
  // announced while the fixture opens the pattern.
  QSignalSpy synced_{TrackModuleService::instance(), &TrackModuleService::SnSyncTrack};
};

TEST_F(SingMethodTest, TheStoredMethodIsShownAndChoosingItOpensNoDialog) {
  EXPECT_FALSE(form().sing_method_container->isHidden());
  EXPECT_EQ(Shown(), "流行");
  ASSERT_EQ(Entries().size(), 2);
  EXPECT_TRUE(Entry(QStringLiteral("流行"))->isChecked());
  ModalAnswerer answerer(QList<ModalAnswerer::Answer>{});
  Entry(QStringLiteral("流行"))->trigger();
  // Gives a dialog that is opened late, from the event loop, time to appear before seen() is
  // checked.
  QTest::qWait(20);
  EXPECT_TRUE(answerer.seen().isEmpty());
  EXPECT_EQ(pattern_->sing_method_id(), "m1");
}

TEST_F(SingMethodTest, AMethodTheSingerLacksIsReplacedByItsFirst) {
  second_->set_sing_method_id(QStringLiteral("gone"));
  // "gone" is not a method of "s1", so opening the pattern stores "m1" in it. This repair happens
  // without marking the work unsaved.
  Open(track_, second_);
  EXPECT_EQ(second_->sing_method_id(), "m1");
  EXPECT_EQ(Shown(), "流行");
  EXPECT_FALSE(unsaved());
}

TEST_F(SingMethodTest, ASingerChangeOnTheOpenTrackShowsTheNewSingersFirstMethod) {
  auto* change = new TrackSingerCmd(track_);
  change->SetBefore(QStringLiteral("s1"));
  change->SetAfter(QStringLiteral("s2"));
  Push(change);
  EXPECT_EQ(pattern_->sing_method_id(), "n1");
  ASSERT_EQ(Entries().size(), 1);
  EXPECT_TRUE(Entries().first()->isChecked());
  EXPECT_EQ(Shown(), "说唱");
  // The undo has to bring back both the pattern's method and the selector's text.
  Undo();
  EXPECT_EQ(pattern_->sing_method_id(), "m1");
  EXPECT_EQ(Shown(), "流行");
}

TEST_F(SingMethodTest, AcceptingWithTheKeepOptionAddsOneTrackWithTheCopy) {
  const int before = index();
  // Cleared so that the dirty flag checked below can only come from the switch.
  pattern_->set_dirty(false);
  // Ticks the option first, then presses the confirm button. No event loop runs between trigger()
  // and the checks, so the dialog, its answer and the switch must all be over when trigger()
  // returns.
  ModalAnswerer answerer({ModalAnswerer::Press(QStringLiteral("确认"), &KeepOption)});
  Entry(QStringLiteral("美声"))->trigger();
  ASSERT_TRUE(answerer.unanswered().isEmpty());
  ASSERT_EQ(synced_.count(), 1);
  // The signal carries the base type Track. The cast gives null for another kind of track, which
  // the next assertion catches.
  auto copy =
      std::dynamic_pointer_cast<SingTrack>(synced_.first().first().value<std::shared_ptr<Track>>());
  ASSERT_TRUE(copy);
  ASSERT_EQ(copy->patterns().size(), 1);
  auto kept = std::dynamic_pointer_cast<SingPattern>(copy->patterns().first());
  ASSERT_TRUE(kept);
  // Without this, the checks on the copy could pass on the open pattern itself.
  EXPECT_NE(kept, pattern_);
  EXPECT_EQ(kept->notes().size(), 2);
  EXPECT_FLOAT_EQ(kept->GetCurve(CurveType::kPitch).value(10), 61.5f);
  EXPECT_EQ(kept->sing_method_id(), "m2");

  EXPECT_EQ(pattern_->sing_method_id(), "m2");
  EXPECT_EQ(pattern_->notes().size(), 2);
  // The switch keeps the notes but drops the drawn pitch: point 10 reads -1 here, while the copy
  // still has 61.5.
  EXPECT_FLOAT_EQ(pattern_->GetCurve(CurveType::kPitch).value(10), -1.0f);
  EXPECT_TRUE(pattern_->dirty());
  EXPECT_EQ(Shown(), "美声");
  // The switch adds no undo step, yet the work counts as changed.
  EXPECT_EQ(index(), before);
  EXPECT_TRUE(unsaved());
}

TEST_F(SingMethodTest, AcceptingWithoutTheOptionAddsNoTrack) {
  ModalAnswerer answerer({ModalAnswerer::Press(QStringLiteral("确认"))});
  Entry(QStringLiteral("美声"))->trigger();
  EXPECT_EQ(synced_.count(), 0);
  EXPECT_EQ(pattern_->sing_method_id(), "m2");
  EXPECT_TRUE(unsaved());
}

TEST_F(SingMethodTest, CancellingRestoresTheCheckAndTheText) {
  // The option is ticked before cancelling, so the test also shows that a tick alone adds no
  // track.
  ModalAnswerer answerer({ModalAnswerer::Press(QStringLiteral("取消"), &KeepOption)});
  Entry(QStringLiteral("美声"))->trigger();
  EXPECT_EQ(pattern_->sing_method_id(), "m1");
  // Triggering a checkable action changes its check before the slots run, so a cancel has to set
  // the checks back.
  EXPECT_TRUE(Entry(QStringLiteral("流行"))->isChecked());
  EXPECT_FALSE(Entry(QStringLiteral("美声"))->isChecked());
  EXPECT_EQ(Shown(), "流行");
  EXPECT_EQ(synced_.count(), 0);
  EXPECT_FALSE(unsaved());
}

TEST_F(SingMethodTest, NoPatternOrNoSingerHidesTheSelector) {
  Open(nullptr, nullptr);
  EXPECT_TRUE(form().sing_method_container->isHidden());
  // A rap pattern hides the selector just as having no pattern does.
  Open(rap_track_, rap_pattern_);
  EXPECT_TRUE(form().sing_method_container->isHidden());
}

}  // namespace

}  // namespace cantiva::test
