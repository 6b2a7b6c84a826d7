/*
 * Shows the song lanes with a real project behind them: LaneShowcase writes a sample song to a
 * temporary folder, opens it through its own work center and puts the header column beside the
 * track view. Both widgets share one TrackState. For the drag picture, mouse events are sent to
 * the view and the button is left held. The mark popup and the lane menu need no song and are
 * built alone.
 */
#include "lane_entries.h"

#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPalette>
#include <QTemporaryDir>
#include <QThread>
#include <QVBoxLayout>

#include "models/hub/model_provider.h"
#include "models/local/setting_keys.h"
#include "models/work/user_work_center.h"
#include "util/path_root_override.h"
#include "util/scoped_instance_override.h"
#include "view/canvas/scaled_x_axis.h"
#include "view/canvas/time_scale_widget.h"
#include "view/common/menu/cv_menu.h"
#include "view/common/theme/track_theme.h"
#include "view/edit/audio/audio_control.h"
#include "view/track/head/control_area.h"
#include "view/track/head/lane_menu.h"
#include "view/track/lanes/mark_widget.h"
#include "view/track/scene/track_state.h"
#include "view/track/scene/track_widget.h"
#include "works/bean/track/sing_track.h"
#include "works/bean/work.h"
#include "works/project/project_file_manager.h"

namespace cantiva::gallery {

namespace {

constexpr int kBarTicks = 1920;
constexpr int kSongBars = 24;
// Opening a song runs on the thread pool and comes back through the event loop.
constexpr int kOpenTimeoutMs = 10000;
constexpr int kColumnWidth = 200;
const QSize kShowcaseSize(1000, 300);

// Tempos and marks are placed by tick, so the second tempo lies at 4 * 1920 = 7680, while beats
// and tones take small plain numbers such as 6 and 3.
std::shared_ptr<Work> LaneSong() {
  auto work = std::make_shared<Work>();
  work->AddTempo(0, 120.0f);
  work->AddTempo(4 * kBarTicks, 96.0f);
  work->AddTempo(10 * kBarTicks, 140.5f);
  work->AddBeat(0, 4, 4);
  work->AddBeat(6, 3, 4);
  work->AddTone(0, QStringLiteral("C大调"));
  work->AddTone(3, QStringLiteral("A小调"));
  work->AddMark(0, QStringLiteral("前奏"));
  work->AddMark(4 * kBarTicks, QStringLiteral("主歌"));
  work->AddMark(9 * kBarTicks, QStringLiteral("副歌"));
  // 24 * 1920 = 46080 ticks, which leaves room after the last tempo at 19200.
  work->set_duration(kSongBars * kBarTicks);
  auto singing = std::make_shared<SingTrack>(QStringLiteral("#4DADDA"), QString());
  singing->set_name(QStringLiteral("主唱"));
  work->AddTrack(singing);
  return work;
}

// The header column beside the track view, the lane area open with all four lanes. The
// settings live in a folder of the showcase's own, so the user's stay untouched.
class LaneShowcase : public QWidget {
 public:
  LaneShowcase() {
    hub_.InitLocalSave();
    // Stored before the column and the view are built, so anything they read while being
    // constructed already has the lane area open.
    hub_.LocalReqPutData(settings::kGroupPreferences, settings::kPreferencesControlArea, true);
    const QString path = folder_.filePath(QStringLiteral("lanes.mela3"));
    if (ProjectFileManager().WriteWorkFile(LaneSong(), path)) {
      works_.OpenWork(UserWorkCenter::Template, -1, path);
      QElapsedTimer waited;
      waited.start();
      // The loop must pump events, or the opened work would never be delivered to this thread; the
      // short sleep keeps it from spinning. After the timeout, or if the file could not be
      // written, the showcase is still built, but without a current work.
      while (!works_.GetCurWork() && waited.elapsed() < kOpenTimeoutMs) {
        QCoreApplication::processEvents();
        QThread::msleep(1);
      }
    }
    setAutoFillBackground(true);
    QPalette ground = palette();
    ground.setColor(QPalette::Window, QColor(theme::track::kViewBackground));
    setPalette(ground);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    view_ = new TrackWidget(&state_, this);
    // The column starts where the view's scene does, below its ruler, as in the heads list.
    auto* side = new QVBoxLayout();
    side->setContentsMargins(0, view_->time_scale()->height(), 0, 0);
    column_ = new ControlArea(&state_, this);
    column_->setFixedWidth(kColumnWidth);
    side->addWidget(column_);
    side->addStretch();
    layout->addLayout(side);
    layout->addWidget(view_);
    resize(kShowcaseSize);
    state_.SyncAllTrackToScene(true);
    view_->scale_x()->set_scale_factor(0.4);
  }

  // Members are destroyed before the QWidget base deletes its children. Deleting both widgets here
  // lets them go while state_, which they point to, and the overrides are still alive.
  ~LaneShowcase() override {
    delete column_;
    delete view_;
  }

  // Shows the showcase and starts dragging the second tempo two bars on.
  void StartTempoDrag() {
    // Shown and laid out first, because the scene positions below are mapped through the view's
    // final geometry.
    show();
    QApplication::processEvents();
    // repaint() paints at once, where update() would only queue it.
    view_->viewport()->repaint();
    const double lane_y = 34 + 16;
    const QPoint from =
        view_->mapFromScene(QPointF(view_->scale_x()->TickToSceneX(4 * kBarTicks + 1400), lane_y));
    // Both points carry the same 1400-tick offset, so the drag runs from 9080 to 12920, exactly
    // two bars or 3840 ticks.
    const QPoint to =
        view_->mapFromScene(QPointF(view_->scale_x()->TickToSceneX(6 * kBarTicks + 1400), lane_y));
    // A hover move comes first, then the press, then a move with the button held. No release
    // follows, so the drag is still under way when the picture is taken.
    Send(QEvent::MouseMove, from, Qt::NoButton, Qt::NoButton);
    Send(QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
    Send(QEvent::MouseMove, to, Qt::NoButton, Qt::LeftButton);
  }

 private:
  // A graphics view takes its mouse input through the viewport, and mapFromScene gives viewport
  // coordinates, so the events go there.
  void Send(QEvent::Type type, const QPoint& point, Qt::MouseButton button, Qt::MouseButtons held) {
    QMouseEvent event(type, point, view_->viewport()->mapToGlobal(point), button, held,
                      Qt::NoModifier);
    QApplication::sendEvent(view_->viewport(), &event);
  }

  // Declaration order matters: the folder exists before the path override that names it, the
  // override is active before hub_ is built, and each instance outlives the override pointing to
  // it, since destruction runs in reverse.
  QTemporaryDir folder_;
  ScopedPathRootOverride roots_{PathRoots{folder_.path(), QString()}};
  ModelProvider hub_;
  ScopedInstanceOverride<ModelProvider> scoped_hub_{&hub_};
  UserWorkCenter works_;
  ScopedInstanceOverride<UserWorkCenter> scoped_works_{&works_};
  AudioControl control_;
  ScopedInstanceOverride<AudioControl> scoped_control_{&control_};
  TrackState state_;
  TrackWidget* view_ = nullptr;
  ControlArea* column_ = nullptr;
};

std::unique_ptr<QWidget> LaneDrag() {
  auto showcase = std::make_unique<LaneShowcase>();
  showcase->StartTempoDrag();
  return showcase;
}

std::unique_ptr<QWidget> MarkPopup() {
  auto popup = std::make_unique<MarkWidget>(nullptr);
  popup->SetText(QStringLiteral("主歌"));
  return popup;
}

std::unique_ptr<QWidget> LaneMenu() {
  LaneFlags flags;
  flags.open = true;
  // Only the tone lane is changed, so the other lanes keep the defaults of LaneFlags.
  flags.shown[static_cast<int>(Lane::kTone)] = false;
  std::unique_ptr<CvMenu> menu(CreateLaneMenu(nullptr, flags));
  // The unique_ptr owns the menu, so closing it must not delete it as well.
  menu->setAttribute(Qt::WA_DeleteOnClose, false);
  return menu;
}

}  // namespace

std::vector<GalleryEntry> LaneEntries() {
  return {
      {"lanes_track_view", [] { return std::make_unique<LaneShowcase>(); }},
      {"lanes_tempo_drag", LaneDrag},
      {"lanes_mark_popup", MarkPopup},
      {"lanes_menu", LaneMenu},
  };
}

}  // namespace cantiva::gallery
