#include "top_bar_entries.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QPushButton>

#include "models/work/song_fixture_access.h"
#include "models/work/user_work_center.h"
#include "view/create/top_bar/top_tool_bar.h"
#include "view/edit/audio/audio_control.h"
#include "works/bean/work.h"

namespace cantiva::gallery {

namespace {

constexpr int kOpenWaitMs = 5000;
constexpr int kBar = 1920;
// Where the playhead stands in the pictures: bar 5, beat 2 at 120 BPM.
constexpr double kShownSeconds = 9.125;

// The open song of the gallery, made once: 120 BPM, 4/4, C major.
std::shared_ptr<Work> GalleryWork() {
  UserWorkCenter* works = UserWorkCenter::instance();
  if (!works->GetCurWork()) {
    works->OpenWork(UserWorkCenter::New, 0, QString());
    const QDeadlineTimer deadline(kOpenWaitMs);
    while (!works->GetCurWork() && !deadline.hasExpired()) QCoreApplication::processEvents();
  }
  const std::shared_ptr<Work> work = SongFixtureAccess::CurrentWork(*works);
  if (!work) return nullptr;
  work->set_duration(32 * kBar);
  work->ClearTempo();
  work->AddTempo(0, 120.0f);
  work->ClearBeat();
  work->AddBeat(0, 4, 4);
  work->ClearTone();
  work->AddTone(0, QStringLiteral("C大调"));
  return work;
}

// The bar with the transport's playing flag as given; the flag and the playhead are set
// before the bar exists, so no gate check runs without an engine.
std::unique_ptr<TopToolBar> Bar(bool playing, double tempo_from_bar_3 = 0) {
  const std::shared_ptr<Work> work = GalleryWork();
  if (work && tempo_from_bar_3 > 0) work->AddTempo(2 * kBar, static_cast<float>(tempo_from_bar_3));
  AudioControl* control = AudioControl::instance();
  control->set_play(false);
  control->set_cur_play_time(kShownSeconds);
  control->set_play(playing);
  auto bar = std::make_unique<TopToolBar>();
  bar->InitView();
  bar->InitData();
  bar->form().play_or_pause_btn_->setChecked(playing);
  bar->RefreshPlayState();
  bar->RefreshTime();
  return bar;
}

}  // namespace

std::unique_ptr<QWidget> TopBarStopped() { return Bar(false); }

std::unique_ptr<QWidget> TopBarPlaying() { return Bar(true); }

std::unique_ptr<QWidget> TopBarSeveralTempos() { return Bar(false, 96.5); }

std::unique_ptr<QWidget> TopBarCountIn() {
  std::unique_ptr<TopToolBar> bar = Bar(true);
  bar->form().record_midi_btn_->setChecked(true);
  return bar;
}

}  // namespace cantiva::gallery
