/*
 * Builds canvas pictures that need no open song: the widget owns a stage, fills the stage's song
 * with three coloured tracks, lays a view over it and then sets zoom and play times. The stage is
 * a member, so it exists before the constructor body reads its song or creates the view. The two
 * factories differ only in grid, song length and zoom.
 */
#include "canvas_showcase.h"

#include <QVBoxLayout>

#include "canvas_stage.h"
#include "view/canvas/scaled_x_axis.h"
#include "works/bean/pattern/sing_pattern.h"
#include "works/bean/track/sing_track.h"

namespace cantiva::gallery {

namespace {

constexpr int kBarTicks = 1920;
constexpr int kSongBars = 40;
constexpr int kZoomedOutSongBars = 1200;
constexpr float kBpm = 120;
constexpr double kSceneHeight = 1200;
const QSize kViewSize(900, 300);

// Tempo and beat are cleared before one of each is added, so the song ends up with just these,
// starting at tick 0.
void FillSong(Work& work, bool beat_grid, int song_bars) {
  work.ClearTempo();
  work.AddTempo(0, kBpm);
  work.ClearBeat();
  work.AddBeat(0, 4, 4);
  work.set_duration(song_bars * kBarTicks);
  work.set_piano_cells(8);
  work.set_is_adsorb(true);
  // On the beat grid the loop covers ticks 1920 to 5760, two whole bars; on the cell grid it
  // covers 960 to 2880, one bar's length, to suit the closer zoom.
  work.set_loop_start(beat_grid ? kBarTicks : kBarTicks / 2);
  work.set_loop_end(beat_grid ? 3 * kBarTicks : 3 * kBarTicks / 2);
  work.set_is_loop(true);
  work.set_is_last_play(true);
  const struct {
    const char* color;
    int from_bar, bars;
  } patterns[] = {{"#4DADDA", 0, 3}, {"#FF8800", 2, 4}, {"#A66BFF", 5, 3}};
  // The patterns overlap in time, bars 0 to 3 against 2 to 6 for instance, so each gets a track of
  // its own.
  for (const auto& pattern : patterns) {
    auto track = std::make_shared<SingTrack>(QString::fromLatin1(pattern.color), QString());
    work.AddTrack(track);
    track->AddPattern(
        std::make_shared<SingPattern>(pattern.from_bar * kBarTicks, pattern.bars * kBarTicks));
  }
}

// The stage lives as long as the picture's widget.
class CanvasShowcase : public QWidget {
 public:
  CanvasShowcase(bool beat_grid, int song_bars, double scale_factor) {
    if (stage_.work()) FillSong(*stage_.work(), beat_grid, song_bars);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* view = new stage::StageView(beat_grid, kSceneHeight, this);
    layout->addWidget(view);
    resize(kViewSize);
    view->scale_x()->set_scale_factor(scale_factor);
    // The last-play time lies before the current one, so the marker and the playhead stand apart.
    stage_.control().set_last_play_time(beat_grid ? 2.0 : 0.5);
    stage_.control().set_cur_play_time(beat_grid ? 4.0 : 1.5);
  }

 private:
  stage::CanvasStage stage_;
};

}  // namespace

std::unique_ptr<QWidget> MakeCanvasShowcase(bool beat_grid) {
  // The track view shows about nine bars, the roll about two.
  return std::make_unique<CanvasShowcase>(beat_grid, kSongBars, beat_grid ? 0.5 : 2.0);
}

// Going by nine bars at a scale of 0.5, a scale of 0.015 shows 9 * 0.5 / 0.015 = 300 bars. The
// usual 40-bar song would fill only a small part of that, hence the 1200 bars.
std::unique_ptr<QWidget> MakeZoomedOutRulerShowcase() {
  // About 300 bars in view: the ruler numbers every few bars only.
  return std::make_unique<CanvasShowcase>(true, kZoomedOutSongBars, 0.015);
}

}  // namespace cantiva::gallery
