/*
 * Builds the pictures of the editor main window, a dock title bar and the plugin bridge offer. An
 * entry pairs a name with a function, so a widget comes into being when that function is called
 * and not when the list is made. The two window pictures share the current work of UserWorkCenter:
 * the first one called fills it with a small song, and the next finds it ready.
 */
#include "main_window_entries.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDialog>
#include <QDockWidget>
#include <QLayout>

#include "models/work/song_fixture_access.h"
#include "models/work/user_work_center.h"
#include "view/create/bridge/plugin_bridge_check.h"
#include "view/create/create_main_window.h"
#include "view/create/dock_tool_bar.h"
#include "works/bean/note/note.h"
#include "works/bean/pattern/audio_pattern.h"
#include "works/bean/pattern/sing_pattern.h"
#include "works/bean/track/audio_track.h"
#include "works/bean/track/sing_track.h"
#include "works/bean/work.h"

namespace cantiva::gallery {

namespace {

constexpr int kOpenWaitMs = 5000;
constexpr int kBar = 1920;
const QSize kWindowSize(1440, 900);
constexpr int kPianoDockHeight = 520;

// The gallery's open work (opened here when no other picture did) given two singing tracks
// and an accompaniment, once.
void OpenShownSong() {
  static bool shown = false;
  if (shown) return;
  UserWorkCenter* works = UserWorkCenter::instance();
  if (!works->GetCurWork()) {
    works->OpenWork(UserWorkCenter::New, 0, QString());
    // The work may not be current yet when OpenWork returns, so events are processed until it is.
    // The deadline bounds the wait at five seconds instead of letting a failed open hang the
    // gallery.
    const QDeadlineTimer deadline(kOpenWaitMs);
    while (!works->GetCurWork() && !deadline.hasExpired()) QCoreApplication::processEvents();
  }
  const std::shared_ptr<Work> work = SongFixtureAccess::CurrentWork(*works);
  if (!work) return;
  // Set once a work is at hand: after a timeout the flag stays false and the next window tries
  // again.
  shown = true;
  while (work->TrackSize() > 0) work->RemoveTrack(0);
  work->set_duration(32 * kBar);
  const struct {
    const char* colour;
    int bar;
    int bars;
  } patterns[] = {{"#4DADDA", 1, 4}, {"#FF8800", 6, 3}};
  for (const auto& shown : patterns) {
    auto track = std::make_shared<SingTrack>(QString::fromLatin1(shown.colour), QString());
    work->AddTrack(track);
    // Positions and lengths are in ticks. The first row starts at 1 * 1920 = 1920, lasts 4 * 1920
    // = 7680 and gets 16 one-beat notes whose pitches cycle through 60 to 64.
    auto pattern = std::make_shared<SingPattern>(shown.bar * kBar, shown.bars * kBar);
    for (int beat = 0; beat < shown.bars * 4; ++beat) {
      pattern->AddNote(std::make_shared<Note>(beat * 480, 480, 60 + beat % 5));
    }
    track->AddPattern(pattern);
  }
  auto accompaniment = std::make_shared<AudioTrack>();
  work->AddTrack(accompaniment);
  accompaniment->AddPattern(std::make_shared<AudioPattern>(
      QStringLiteral("accompaniment.wav"), QStringLiteral("伴奏"), 0, 12 * kBar, 0, 12 * kBar));
}

std::unique_ptr<QWidget> Window(bool side_docks) {
  OpenShownSong();
  auto window = std::make_unique<CreateMainWindow>();
  window->InitView();
  window->InitData();
  window->RefreshWorksTitle();
  window->resize(kWindowSize);
  if (side_docks) {
    window->singer_dock()->show();
    window->history_dock()->show();
  }
  // Lays the docks out at the new size now, without waiting for an event, so that resizeDocks has
  // current geometry to work on.
  window->layout()->activate();
  window->resizeDocks({window->piano_dock()}, {kPianoDockHeight}, Qt::Vertical);
  return window;
}

// A title bar on a dock of its own, the dock going with the picture.
class TitleBarPicture : public QDockWidget {
 public:
  TitleBarPicture() : QDockWidget(QStringLiteral("历史记录")) {
    auto* bar = new DockToolBar(this);
    bar->SetDockWidget(this);
    setTitleBarWidget(bar);
    setWidget(new QWidget(this));
    resize(bar->size().width(), bar->size().height());
  }
};

}  // namespace

std::vector<GalleryEntry> MainWindowEntries() {
  return {
      {"main_window", [] { return Window(false); }},
      {"main_window_side_docks", [] { return Window(true); }},
      {"dock_tool_bar", [] { return std::make_unique<TitleBarPicture>(); }},
      {"dialog_plugin_bridge_offer",
       [] { return std::unique_ptr<QWidget>(MakePluginBridgeOffer()); }},
  };
}

}  // namespace cantiva::gallery
