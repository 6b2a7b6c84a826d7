#include "canvas_showcase.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>
#include <QVBoxLayout>

#include "models/hub/model_provider.h"
#include "models/work/user_work_center.h"
#include "util/scoped_instance_override.h"
#include "view/canvas/base_scrollbar.h"
#include "view/canvas/cv_graphics_scene.h"
#include "view/canvas/cv_graphics_widget.h"
#include "view/canvas/cv_track_hor_scroll_bar.h"
#include "view/canvas/scaled_x_axis.h"
#include "view/common/theme/canvas_theme.h"
#include "view/edit/audio/audio_control.h"
#include "works/bean/pattern/sing_pattern.h"
#include "works/bean/track/sing_track.h"

namespace cantiva::gallery {

namespace {

constexpr int kOpenTimeoutMs = 10000;
constexpr int kBarTicks = 1920;
constexpr int kSongBars = 40;
constexpr float kBpm = 120;
constexpr double kSceneHeight = 1200;
const QSize kViewSize(900, 300);

class ShowcaseScene : public CvGraphicsScene {
 public:
  using CvGraphicsScene::CvGraphicsScene;

 protected:
  double SceneRectHeightProvider() const override { return kSceneHeight; }
};

class ShowcaseView : public CvGraphicsWidget {
 public:
  explicit ShowcaseView(bool beat_grid, QWidget* parent)
      : CvGraphicsWidget(parent), beat_grid_(beat_grid), scene_(scale_x(), this) {
    setFrameShape(QFrame::NoFrame);
    scene_.setBackgroundBrush(QColor(theme::canvas::kRulerBody));
    setScene(&scene_);
    set_hor_bar(beat_grid ? new CvTrackHorScrollBar(this, Qt::Horizontal)
                          : new BaseScrollbar(this, Qt::Horizontal));
    set_ver_bar(new BaseScrollbar(this, Qt::Vertical));
  }
  ~ShowcaseView() override { setScene(nullptr); }

  bool UseBeatGrid() override { return beat_grid_; }
  bool ScaleYHandler(double, const QPointF&) override { return false; }

 private:
  bool beat_grid_;
  ShowcaseScene scene_;
};

// Holds the song, the transport and the song centre of the showcase in place of the
// process-wide ones while it lives.
class CanvasShowcase : public QWidget {
 public:
  explicit CanvasShowcase(bool beat_grid) {
    works_.OpenWork(UserWorkCenter::New, -1, QString());
    QElapsedTimer waited;
    waited.start();
    while (!works_.GetCurWork() && waited.elapsed() < kOpenTimeoutMs) {
      QCoreApplication::processEvents();
      QThread::msleep(1);
    }
    if (const std::shared_ptr<Work> work = works_.GetCurWork()) FillSong(*work, beat_grid);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* view = new ShowcaseView(beat_grid, this);
    layout->addWidget(view);
    resize(kViewSize);
    // The track view shows about nine bars, the roll about two.
    view->scale_x()->set_scale_factor(beat_grid ? 0.5 : 2.0);
    control_.set_last_play_time(beat_grid ? 2.0 : 0.5);
    control_.set_cur_play_time(beat_grid ? 4.0 : 1.5);
  }

 private:
  static void FillSong(Work& work, bool beat_grid) {
    work.ClearTempo();
    work.AddTempo(0, kBpm);
    work.ClearBeat();
    work.AddBeat(0, 4, 4);
    work.set_duration(kSongBars * kBarTicks);
    work.set_piano_cells(8);
    work.set_is_adsorb(true);
    work.set_loop_start(beat_grid ? kBarTicks : kBarTicks / 2);
    work.set_loop_end(beat_grid ? 3 * kBarTicks : 3 * kBarTicks / 2);
    work.set_is_loop(true);
    work.set_is_last_play(true);
    const struct {
      const char* color;
      int from_bar, bars;
    } patterns[] = {{"#4DADDA", 0, 3}, {"#FF8800", 2, 4}, {"#A66BFF", 5, 3}};
    for (const auto& pattern : patterns) {
      auto track = std::make_shared<SingTrack>(QString::fromLatin1(pattern.color), QString());
      work.AddTrack(track);
      track->AddPattern(
          std::make_shared<SingPattern>(pattern.from_bar * kBarTicks, pattern.bars * kBarTicks));
    }
  }

  ModelProvider hub_;
  ScopedInstanceOverride<ModelProvider> scoped_hub_{&hub_};
  UserWorkCenter works_;
  ScopedInstanceOverride<UserWorkCenter> scoped_works_{&works_};
  AudioControl control_;
  ScopedInstanceOverride<AudioControl> scoped_control_{&control_};
};

}  // namespace

std::unique_ptr<QWidget> MakeCanvasShowcase(bool beat_grid) {
  return std::make_unique<CanvasShowcase>(beat_grid);
}

}  // namespace cantiva::gallery
