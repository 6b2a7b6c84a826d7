// A newcomer opens a bundled template and hears it sung over its accompaniment.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QListWidget>
#include <QRadioButton>
#include <QTest>
#include <cmath>
#include <optional>

#include "newcomer_fixture.h"
#include "util/line_util.h"
#include "view/common/loading/cv_loading.h"
#include "view/create/create_main_window.h"
#include "view/create/top_bar/top_tool_bar.h"
#include "view/edit/audio/audio_control.h"
#include "view/home/home_widget.h"
#include "view/home/works/home_works_widget.h"
#include "view/home/works/template_work_widget.h"
#include "view/track/head/singer_head_item.h"
#include "works/bean/note/note.h"
#include "works/bean/pattern/sing_pattern.h"
#include "works/bean/track/sing_track.h"
#include "works/bean/work.h"

namespace cantiva::test {
namespace {

constexpr double kAudibleRms = 0.02;
constexpr double kPitchToleranceCents = 50.0;
// The steady middle of a note, away from its consonant and its release.
constexpr double kSteadyFromShare = 0.3;
constexpr double kSteadyToShare = 0.7;

bool SpinnerShown() {
  for (QWidget* widget : QApplication::topLevelWidgets()) {
    if (qobject_cast<CvLoading*>(widget) != nullptr && widget->isVisible()) return true;
  }
  return false;
}

// A note of the work with its song tick.
struct PlacedNote {
  int start = 0;
  std::shared_ptr<Note> note;
};

// The earliest note of the work's singing tracks.
std::optional<PlacedNote> FirstNote(const Work& work) {
  std::optional<PlacedNote> first;
  for (int i = 0; i < work.TrackSize(); ++i) {
    const auto* sing = dynamic_cast<const SingTrack*>(work.GetTrackByIndex(i).get());
    if (sing == nullptr) continue;
    for (const auto& pattern : sing->patterns()) {
      const auto* notes = dynamic_cast<const SingPattern*>(pattern.get());
      if (notes == nullptr) continue;
      for (const auto& note : notes->notes()) {
        const int start = notes->real_pos() + note->pos();
        if (!first || start < first->start) first = PlacedNote{start, note};
      }
    }
  }
  return first;
}

class NewcomerWorksTest : public NewcomerTest {
 protected:
  // The heads of the singing tracks, in the track view's order.
  static QList<SingerHeadItem*> SingingHeads() {
    QList<SingerHeadItem*> heads;
    for (auto* head : Editor()->findChildren<SingerHeadItem*>()) {
      if (std::dynamic_pointer_cast<SingTrack>(head->track()) != nullptr) heads.append(head);
    }
    return heads;
  }

  // The transport back at the song's start, then what is heard up to |until|.
  Heard HearFromStart(double until) {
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
  ASSERT_TRUE(
      QTest::qWaitFor([&] { return list->isVisible() && list->count() > 0; }, kStepTimeoutMs))
      << "no template listed";
  ASSERT_NE(EnterEditor([&] {
              QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier,
                                list->visualItemRect(list->item(0)).center());
            }),
            nullptr);
  ASSERT_TRUE(
      QTest::qWaitFor([] { return !SpinnerShown() && !SingingHeads().isEmpty(); }, kStepTimeoutMs))
      << "the template's singing tracks are not shown";
  const std::shared_ptr<Work> work = CurrentWork();
  const std::optional<PlacedNote> first = FirstNote(*work);
  ASSERT_TRUE(first) << "the template has no note";
  const TempoMap& tempo = work->tempo_map();
  const double begin = tempo.TickToSeconds(first->start);
  const double end = tempo.TickToSeconds(first->start + first->note->dur());
  const double from = begin + kSteadyFromShare * (end - begin);
  const double to = begin + kSteadyToShare * (end - begin);

  // Every singing track muted: what is left is the accompaniment.
  for (SingerHeadItem* head : SingingHeads()) {
    QTest::mouseClick(head->form().mute_btn, Qt::LeftButton);
    ASSERT_TRUE(head->form().mute_btn->isChecked());
  }
  const Heard accompaniment = HearFromStart(end);
  EXPECT_GT(accompaniment.Loudness(from, to), kAudibleRms) << "no accompaniment at " << from;

  // The first note's track alone: its singing at the note's pitch.
  for (SingerHeadItem* head : SingingHeads()) {
    QTest::mouseClick(head->form().mute_btn, Qt::LeftButton);
  }
  SingerHeadItem* singer = nullptr;
  for (SingerHeadItem* head : SingingHeads()) {
    for (const auto& pattern : std::dynamic_pointer_cast<SingTrack>(head->track())->patterns()) {
      const auto* notes = dynamic_cast<const SingPattern*>(pattern.get());
      if (notes != nullptr && notes->notes().contains(first->note)) singer = head;
    }
  }
  ASSERT_NE(singer, nullptr);
  QTest::mouseClick(singer->form().solo_btn, Qt::LeftButton);
  ASSERT_TRUE(singer->form().solo_btn->isChecked());
  const Heard singing = HearFromStart(end);
  EXPECT_GT(singing.Loudness(from, to), kAudibleRms) << "no singing at " << from;
  const double sung = singing.PitchHz(from, to);
  EXPECT_LT(std::abs(1200.0 * std::log2(sung / LineUtil::GetF0(first->note->pitch() + 0.5))),
            kPitchToleranceCents)
      << sung << " Hz at " << from << " s for pitch " << first->note->pitch();
}

}  // namespace
}  // namespace cantiva::test
