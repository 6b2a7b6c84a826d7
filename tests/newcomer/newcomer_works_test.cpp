// A newcomer's first works: a bundled template sung with its accompaniment, and a drawn note
// that survives a save, a new work and a reopen from the recent list.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QRadioButton>
#include <QTest>
#include <cmath>
#include <optional>

#include "models/work/user_work_center.h"
#include "newcomer_fixture.h"
#include "util/line_util.h"
#include "util/scoped_instance_override.h"
#include "view/common/file_chooser/file_chooser.h"
#include "view/common/loading/cv_loading.h"
#include "view/create/create_main_window.h"
#include "view/create/top_bar/top_tool_bar.h"
#include "view/edit/audio/audio_control.h"
#include "view/home/home_widget.h"
#include "view/home/works/home_works_widget.h"
#include "view/home/works/template_work_widget.h"
#include "view/piano/roll/piano_state.h"
#include "view/piano/roll/piano_widget.h"
#include "view/track/head/singer_head_item.h"
#include "works/bean/note/note.h"
#include "works/bean/pattern/sing_pattern.h"
#include "works/bean/track/sing_track.h"
#include "works/bean/work.h"

namespace cantiva::test {
namespace {

// Least loudness counted as sound, for the accompaniment and for the singing alike.
constexpr double kAudibleRms = 0.02;
// Half a semitone either way, since a semitone is 100 cents.
constexpr double kPitchToleranceCents = 50.0;
// The steady middle of a note, away from its consonant and its release.
constexpr double kSteadyFromShare = 0.3;
// A note from 2.0 s to 3.0 s is thus measured from 2.3 s to 2.7 s.
constexpr double kSteadyToShare = 0.7;
constexpr int kTicksPerBar = 1920;

// Looks at top-level widgets only. No spinner is also the state before loading has begun, so the
// waits below join this with a sign that the result has arrived.
bool SpinnerShown() {
  for (QWidget* widget : QApplication::topLevelWidgets()) {
    if (qobject_cast<CvLoading*>(widget) != nullptr && widget->isVisible()) return true;
  }
  return false;
}

// A note of the work with its song tick.
struct PlacedNote {
  // Counted from the song's start, unlike the note's own pos(), which counts from its pattern.
  int start = 0;
  std::shared_ptr<const Note> note;
};

// The earliest note of the work's singing tracks.
std::optional<PlacedNote> FirstNote(const Work& work) {
  // Stays empty when no singing track holds a note, which the tests use both as a failure and as
  // the proof of an empty work.
  std::optional<PlacedNote> first;
  for (int i = 0; i < work.TrackSize(); ++i) {
    const auto* sing = dynamic_cast<const SingTrack*>(work.GetTrackByIndex(i).get());
    if (sing == nullptr) continue;
    for (const auto& pattern : sing->patterns()) {
      const auto* notes = dynamic_cast<const SingPattern*>(pattern.get());
      if (notes == nullptr) continue;
      for (const auto& note : notes->notes()) {
        // A note at 480 in a pattern at 1920 starts at song tick 2400. The strict comparison keeps
        // the first note met when two start together.
        const int start = notes->real_pos() + note->pos();
        if (!first || start < first->start) first = PlacedNote{start, note};
      }
    }
  }
  return first;
}

// Answers the save dialog with one file.
class FixedSaveChooser : public FileChooser {
 public:
  explicit FixedSaveChooser(QString path) : path_(std::move(path)) {}
  QString ChooseSaveFile(QWidget*, const QString&, const QString&, const QString&, const QString&,
                         const QString&) override {
    // The parent, the titles and the filters are ignored, so no dialog opens and the test cannot
    // block on one.
    return path_;
  }

 private:
  QString path_;
};

class NewcomerWorksTest : public NewcomerTest {
 protected:
  // The heads of the singing tracks, in the track view's order.
  static QList<SingerHeadItem*> SingingHeads() {
    // Collected anew on each call, so a wait can poll it while the template's tracks are still
    // appearing.
    QList<SingerHeadItem*> heads;
    for (auto* head : Editor()->findChildren<SingerHeadItem*>()) {
      if (std::dynamic_pointer_cast<const SingTrack>(head->track()) != nullptr) heads.append(head);
    }
    return heads;
  }

  // The transport back at the song's start, then what is heard up to |until|.
  Heard HearFromStart(double until) {
    // The callers measure the recording in song seconds, which fit only if playing begins at zero.
    // The stop takes effect some time after the click, hence the wait.
    QTest::mouseClick(Editor()->top_tool_bar()->form().stop_btn_, Qt::LeftButton);
    EXPECT_TRUE(QTest::qWaitFor([] { return AudioControl::instance()->cur_play_time() == 0; },
                                kStepTimeoutMs));
    return PlayAndHear(until);
  }
};

TEST_F(NewcomerWorksTest, ATemplateOpensAndSingsWithItsAccompaniment) {
  SignInWithQrCode();
  HomeWorksWidget* works = Home()->works();
  QTest::mouseClick(works->findChild<QRadioButton*>("template_rb_"), Qt::LeftButton);
  auto* list = works->template_page()->findChild<QListWidget*>();
  ASSERT_NE(list, nullptr);
  // The list is filled after the page is chosen, and item(0) below needs an entry to exist.
  ASSERT_TRUE(
      QTest::qWaitFor([&] { return list->isVisible() && list->count() > 0; }, kStepTimeoutMs))
      << "no template listed";
  ASSERT_NE(EnterEditor([&] {
              // An item view takes its mouse events on the viewport, and visualItemRect() answers
              // in the viewport's coordinates.
              QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier,
                                list->visualItemRect(list->item(0)).center());
            }),
            nullptr);
  ASSERT_TRUE(
      QTest::qWaitFor([] { return !SpinnerShown() && !SingingHeads().isEmpty(); }, kStepTimeoutMs))
      << "the template's singing tracks are not shown";
  const std::shared_ptr<const Work> work = CurrentWork();
  const std::optional<PlacedNote> first = FirstNote(*work);
  ASSERT_TRUE(first) << "the template has no note";
  // A reference into the work, valid because the shared pointer above holds the work for the whole
  // test.
  const TempoMap& tempo = work->tempo_map();
  // Both ends go through the tempo map, instead of scaling the duration, so a tempo change before
  // or inside the note is accounted for.
  const double begin = tempo.TickToSeconds(first->start);
  const double end = tempo.TickToSeconds(first->start + first->note->dur());
  const double from = begin + kSteadyFromShare * (end - begin);
  const double to = begin + kSteadyToShare * (end - begin);

  // Every singing track muted: what is left is the accompaniment.
  for (SingerHeadItem* head : SingingHeads()) {
    // A click toggles the button, so the second round of clicks further down takes the mute off
    // again.
    QTest::mouseClick(head->form().mute_btn, Qt::LeftButton);
    ASSERT_TRUE(head->form().mute_btn->isChecked());
  }
  // The note's end is far enough, since the measured span lies inside the note.
  const Heard accompaniment = HearFromStart(end);
  EXPECT_GT(accompaniment.Loudness(from, to), kAudibleRms) << "no accompaniment at " << from;

  // The first note's track alone: its singing at the note's pitch.
  for (SingerHeadItem* head : SingingHeads()) {
    QTest::mouseClick(head->form().mute_btn, Qt::LeftButton);
  }
  SingerHeadItem* singer = nullptr;
  for (SingerHeadItem* head : SingingHeads()) {
    for (const auto& pattern :
         std::dynamic_pointer_cast<const SingTrack>(head->track())->patterns()) {
      const auto* notes = dynamic_cast<const SingPattern*>(pattern.get());
      // Shared pointers compare by address, so this finds the track that holds this very note and
      // not one with an equal note.
      if (notes != nullptr && notes->notes().contains(first->note)) singer = head;
    }
  }
  ASSERT_NE(singer, nullptr);
  QTest::mouseClick(singer->form().solo_btn, Qt::LeftButton);
  ASSERT_TRUE(singer->form().solo_btn->isChecked());
  const Heard singing = HearFromStart(end);
  EXPECT_GT(singing.Loudness(from, to), kAudibleRms) << "no singing at " << from;
  const double sung = singing.PitchHz(from, to);
  // The distance in cents is 1200 * log2(sung / expected): 452.9 Hz against 440 Hz is about 50
  // cents. A measured 0 Hz gives an infinite distance and fails too.
  EXPECT_LT(std::abs(1200.0 * std::log2(sung / LineUtil::GetF0(first->note->pitch() + 0.5))),
            kPitchToleranceCents)
      << sung << " Hz at " << from << " s for pitch " << first->note->pitch();
}

TEST_F(NewcomerWorksTest, TheWorkSavedAndReopenedFromTheRecentListHoldsItsNote) {
  // Tick 3840, two full bars in; the note is drawn up to 4800, half a bar later.
  constexpr int kNoteTick = 2 * kTicksPerBar;
  constexpr int kNotePitch = 64;
  SignInWithQrCode();
  CreateMainWindow* editor = StartCreation();
  ASSERT_NE(editor, nullptr);
  const std::shared_ptr<const Note> drawn =
      DrawNote(kNoteTick, kNoteTick + kTicksPerBar / 2, kNotePitch);
  ASSERT_NE(drawn, nullptr);
  TypeLyric(drawn, QString::fromUtf8("你"));
  // A fatal assertion inside a helper leaves only that helper, so the test has to stop itself
  // here.
  ASSERT_FALSE(HasFailure());
  // Read from the note as it was drawn, so the comparison at the end judges the save and the
  // reopening, not the drawing. The start is a song tick, as in FirstNote.
  const int start = Roll()->state()->pattern()->real_pos() + drawn->pos();
  const int dur = drawn->dur();

  const QString file = QDir(QDir::tempPath()).filePath("newcomer.mela3");
  FixedSaveChooser chooser(file);
  // Declared after the chooser and so destroyed before it: the override never outlives the object
  // it points to.
  ScopedInstanceOverride<FileChooser> scoped_chooser(&chooser);
  QTest::keyClick(editor, Qt::Key_S, Qt::ControlModifier);
  ASSERT_TRUE(
      QTest::qWaitFor([&] { return QFileInfo::exists(file) && !SpinnerShown(); }, kStepTimeoutMs))
      << "the work was not saved";

  // A new work in the same window: the saved one leaves the editor.
  const std::shared_ptr<const Work> saved = CurrentWork();
  // The save's notice may have taken the keyboard; the newcomer clicks back into the editor.
  editor->activateWindow();
  // Qt delivers shortcuts to the active window, so Ctrl+N would be lost without this wait.
  ASSERT_TRUE(QTest::qWaitForWindowActive(editor));
  QTest::keyClick(editor, Qt::Key_N, Qt::ControlModifier);
  // The saved pointer keeps the old work alive, so a new work cannot take its address and pass for
  // it.
  ASSERT_TRUE(
      QTest::qWaitFor([&] { return CurrentWork() != saved && !SpinnerShown(); }, kStepTimeoutMs))
      << "no new work";
  // With the new work empty, a note found later can only come from the reopened file.
  ASSERT_FALSE(FirstNote(*CurrentWork()));

  QMenu* recent = nullptr;
  // The menu is known by its visible title, so this follows the wording of the interface.
  for (auto* menu : editor->menuBar()->findChildren<QMenu*>()) {
    if (menu->title() == QString::fromUtf8("最近打开")) recent = menu;
  }
  ASSERT_NE(recent, nullptr);
  // Compares absolute paths, so a different spelling of the same file still matches; null when no
  // entry does.
  const auto entry_of_file = [&]() -> QAction* {
    for (QAction* action : recent->actions()) {
      if (QFileInfo(action->data().toString()).absoluteFilePath() ==
          QFileInfo(file).absoluteFilePath()) {
        return action;
      }
    }
    return nullptr;
  };
  // Gathered only for the failure message below.
  QStringList listed;
  for (QAction* action : recent->actions()) listed.append(action->data().toString());
  QAction* entry = entry_of_file();
  ASSERT_NE(entry, nullptr) << "the saved work is not in the recent list: "
                            << listed.join(", ").toStdString();
  // Fires the action directly, without opening the menu.
  entry->trigger();
  // The null check comes before the dereference. The empty new work does not satisfy the wait, as
  // it has no note.
  ASSERT_TRUE(QTest::qWaitFor(
      [&] { return !SpinnerShown() && CurrentWork() != nullptr && FirstNote(*CurrentWork()); },
      kStepTimeoutMs))
      << "the saved work did not reopen with a note";
  const std::optional<PlacedNote> reopened = FirstNote(*CurrentWork());
  EXPECT_EQ(reopened->start, start);
  EXPECT_EQ(reopened->note->dur(), dur);
  EXPECT_EQ(reopened->note->pitch(), kNotePitch);
  EXPECT_EQ(reopened->note->lyric(), QString::fromUtf8("你"));
}

}  // namespace
}  // namespace cantiva::test
