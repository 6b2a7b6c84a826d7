// A parameter panel's canvas under a piano roll over a pattern of 2,000 notes with edited
// power and volume: painting it 960 and 1920 px wide. A paint is linear in the width, so the
// ratio of the two stays near 2. The last line compares each paint with QPainter drawing the
// same primitives directly (recorded from the paint and replayed), alternated in rounds.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <cmath>
#include <cstdio>

#include "canvas_stage.h"
#include "recorded_paint.h"
#include "summary_reporter.h"
#include "view/canvas/scaled_x_axis.h"
#include "view/piano/params/params_area.h"
#include "view/piano/params/right_widget.h"
#include "view/piano/roll/piano_state.h"
#include "view/piano/roll/piano_widget.h"
#include "widget_bench_main.h"

namespace cantiva {
namespace {

constexpr int kNarrow = 960;
constexpr int kWide = 1920;
constexpr int kPageHeight = 800;
constexpr int kNotes = 2000;
constexpr int kNoteTicks = 240;
// Frames each side paints per round of the comparison.
constexpr int kFramesPerRound = 50;

// page_ is declared after stage_, so it is destroyed first, while the stage still exists.
class Bench {
 public:
  Bench() {
    // Without a work the constructor stops here, ready() stays false and the three pointers stay
    // null. Resize() and canvas() may then not be called.
    if (!stage_.work()) return;
    Work& work = *stage_.work();
    auto track = std::make_shared<SingTrack>(QStringLiteral("#4DADDA"), QString());
    work.AddTrack(track);
    auto pattern = std::make_shared<SingPattern>(0, kNotes * kNoteTicks);
    for (int i = 0; i < kNotes; ++i) {
      pattern->AddNote(std::make_shared<Note>(i * kNoteTicks, kNoteTicks, 60));
    }
    // A reference into the pattern's own curve, so the loop edits the pattern itself. The values
    // swing between 0.1 and 0.9, one wave taking about 628 entries.
    QList<float>& power = pattern->GetCurve(CurveType::kPower);
    for (int tick = 0; tick < power.size(); ++tick) {
      power[tick] = 0.5f + 0.4f * static_cast<float>(std::sin(tick / 100.0));
    }
    track->AddPattern(pattern);
    work.set_duration(kNotes * kNoteTicks);
    state_ = new PianoState(&page_);
    view_ = new PianoWidget(state_, &page_);
    area_ = new ParamsArea(state_, &page_);
    // Connected before AddParams() below, because a signal emitted before its connection is lost
    // and canvas() needs a panel in the area.
    QObject::connect(state_, &PianoState::SnAddNewParamsWidget, area_,
                     &ParamsArea::AddNewParamsPanel);
    state_->SwitchPattern(track, pattern);
    state_->scale_x()->set_scale_factor(1);
    state_->AddParams();
    Resize(kWide);
    page_.show();
    QApplication::processEvents();
  }

  bool ready() const { return stage_.work() != nullptr; }
  // The page is resized first, as the view copies its size. Processing events afterwards lets
  // pending layout work finish before a caller reads the canvas size.
  void Resize(int width) {
    page_.resize(width, kPageHeight);
    view_->resize(page_.size());
    area_->setFixedWidth(width);
    QApplication::processEvents();
  }
  // Searches the widget tree at each call and needs a RightWidget to exist under the area.
  RightWidget& canvas() const { return *area_->findChild<RightWidget*>(); }

 private:
  stage::CanvasStage stage_;
  QWidget page_;
  PianoState* state_ = nullptr;
  PianoWidget* view_ = nullptr;
  ParamsArea* area_ = nullptr;
};

// Paint and ReplayRatio use this without a null check, so it must be set before either runs.
Bench* g_bench = nullptr;

// Sets its own width, so the result does not depend on which benchmark ran before. The image is
// made after the resize, to fit the canvas, and outside the timed loop.
void Paint(benchmark::State& state, int width) {
  g_bench->Resize(width);
  RightWidget& canvas = g_bench->canvas();
  QImage image(canvas.size(), QImage::Format_ARGB32_Premultiplied);
  for (auto _ : state) canvas.render(&image);
}

std::string ReplayRatio(int width) {
  g_bench->Resize(width);
  RightWidget& canvas = g_bench->canvas();
  QImage image(canvas.size(), QImage::Format_ARGB32_Premultiplied);
  return FormatRatio(
      std::to_string(width) + " px",
      CompareWithReplay(
          image, [&](QPaintDevice* device) { canvas.render(device); }, kFramesPerRound)
          .ratio);
}

void Register() {
  benchmark::RegisterBenchmark("BM_PaintCanvasNarrow", Paint, kNarrow)
      ->Unit(benchmark::kMicrosecond);
  benchmark::RegisterBenchmark("BM_PaintCanvasWide", Paint, kWide)->Unit(benchmark::kMicrosecond);
}

}  // namespace
}  // namespace cantiva

int main(int argc, char** argv) {
  return cantiva::RunWidgetBenchmarks(
      argc, argv, cantiva::g_bench, cantiva::Register,
      [](const cantiva::SummaryReporter& reporter) {
        const double narrow = reporter.Seconds("BM_PaintCanvasNarrow");
        const double wide = reporter.Seconds("BM_PaintCanvasWide");
        // A narrow time of zero prints a ratio of 0.00 instead of dividing by it.
        std::printf("parameter canvas paint, ms: %.3f at 960 px, %.3f at 1920 px, ratio %.2f\n",
                    narrow * 1e3, wide * 1e3, narrow > 0 ? wide / narrow : 0.0);
        // Braced initialisers are evaluated left to right, so the narrow comparison ends before
        // the wide one resizes the shared bench.
        cantiva::PrintRatioLine(
            {"replay of the same primitives over ours:", cantiva::ReplayRatio(cantiva::kNarrow),
             cantiva::ReplayRatio(cantiva::kWide)});
      });
}
