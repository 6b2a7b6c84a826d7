// The piano roll over a 1920 x 1000 viewport: painting it with 2,000 notes open and 20,000 in
// the other patterns, and switching between two patterns of 2,000 notes each. The last line
// compares the paint with QPainter drawing the same primitives directly (recorded from the
// paint and replayed), alternated in rounds.
#include <benchmark/benchmark.h>
#include <glog/logging.h>

#include <QApplication>
#include <QImage>
#include <cstdio>

#include "canvas_stage.h"
#include "recorded_paint.h"
#include "summary_reporter.h"
#include "view/canvas/time_scale_widget.h"
#include "view/piano/roll/piano_roll_widget.h"
#include "view/piano/roll/piano_state.h"
#include "widget_bench_main.h"

namespace cantiva {
namespace {

constexpr int kViewportWidth = 1920;
constexpr int kViewportHeight = 1000;
constexpr int kOpenNotes = 2000;
constexpr int kOtherPatterns = 10;
constexpr int kNoteTicks = 240;
// Notes climb and fall through two octaves around middle C.
constexpr int kLowPitch = 48;
constexpr int kPitchSpan = 24;
// Frames each side paints per round of the comparison.
constexpr int kFramesPerRound = 10;

std::shared_ptr<SingPattern> AddPattern(SingTrack& track, int real_pos) {
  auto pattern = std::make_shared<SingPattern>(real_pos, kOpenNotes * kNoteTicks);
  for (int i = 0; i < kOpenNotes; ++i) {
    auto note = std::make_shared<Note>(i * kNoteTicks, kNoteTicks, kLowPitch + i % kPitchSpan);
    note->set_invalid_type(Note::kValid);
    pattern->AddNote(note);
  }
  track.AddPattern(pattern);
  return pattern;
}

// The song, the roll and two patterns to switch between, built once for the program.
class Bench {
 public:
  Bench() {
    if (!stage_.work()) return;
    Work& work = *stage_.work();
    work.set_piano_cells(8);
    auto track = std::make_shared<SingTrack>(QStringLiteral("#4DADDA"), QString());
    work.AddTrack(track);
    auto other_track = std::make_shared<SingTrack>(QStringLiteral("#FF8800"), QString());
    work.AddTrack(other_track);
    // The other patterns lie under the open one, so every one of their notes is in view.
    for (int i = 0; i < kOtherPatterns; ++i) AddPattern(*other_track, 0);
    open_ = AddPattern(*track, 0);
    second_ = AddPattern(*track, kOpenNotes * kNoteTicks);
    work.set_duration(2 * kOpenNotes * kNoteTicks);
    state_ = new PianoState(&page_);
    view_ = new PianoWidget(state_, &page_);
    view_->resize(kViewportWidth + view_->piano_roll()->sizeHint().width(),
                  kViewportHeight + view_->time_scale()->height());
    page_.resize(view_->size());
    page_.show();
    QApplication::processEvents();
    track_ = track;
  }

  bool ready() const { return stage_.work() != nullptr; }
  void OpenFirst() { state_->SwitchPattern(track_, open_); }
  void Switch(bool first) { state_->SwitchPattern(track_, first ? open_ : second_); }
  PianoWidget& view() { return *view_; }

 private:
  stage::CanvasStage stage_;
  QWidget page_;
  PianoState* state_ = nullptr;
  PianoWidget* view_ = nullptr;
  std::shared_ptr<SingTrack> track_;
  std::shared_ptr<SingPattern> open_;
  std::shared_ptr<SingPattern> second_;
};

Bench* g_bench = nullptr;

void Paint(benchmark::State& state) {
  g_bench->OpenFirst();
  QWidget* viewport = g_bench->view().viewport();
  QImage image(viewport->size(), QImage::Format_ARGB32_Premultiplied);
  for (auto _ : state) viewport->render(&image);
}

// A switch as the program makes one: the event loop runs after it (the scene polishes its new
// items, the view repaints) before the next.
void SwitchPattern(benchmark::State& state) {
  bool first = false;
  for (auto _ : state) {
    g_bench->Switch(first);
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    first = !first;
  }
}

void Register() {
  benchmark::RegisterBenchmark("BM_PaintRoll", Paint)->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("BM_SwitchPattern", SwitchPattern)->Unit(benchmark::kMillisecond);
}

}  // namespace
}  // namespace cantiva

int main(int argc, char** argv) {
  return cantiva::RunWidgetBenchmarks(
      argc, argv, cantiva::g_bench, cantiva::Register,
      [](const cantiva::SummaryReporter& reporter) {
        std::printf("piano roll over 1920 x 1000 px, ms: paint %.3f, switch to 2,000 notes %.3f\n",
                    reporter.Seconds("BM_PaintRoll") * 1e3,
                    reporter.Seconds("BM_SwitchPattern") * 1e3);
        cantiva::g_bench->OpenFirst();
        QWidget* viewport = cantiva::g_bench->view().viewport();
        QImage image(viewport->size(), QImage::Format_ARGB32_Premultiplied);
        cantiva::PrintRatioLine(
            {"replay of the same primitives over ours:",
             cantiva::FormatRatio(
                 "roll paint", cantiva::CompareWithReplay(
                                   image, [&](QPaintDevice* device) { viewport->render(device); },
                                   cantiva::kFramesPerRound)
                                   .ratio)});
      });
}
