// Painting the grid of the canvas scene and the ruler over a 1920-px viewport of a 200-bar song
// with 20 time-signature changes, at the smallest x factor (the whole song in view) and at the
// largest (the piano roll's 30, in mid-song). The last line compares each paint with QPainter
// drawing the same primitives directly (recorded from the paint and replayed), alternated in
// rounds.
#include <benchmark/benchmark.h>
#include <glog/logging.h>

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <cstdio>

#include "canvas_stage.h"
#include "recorded_paint.h"
#include "summary_reporter.h"
#include "view/canvas/scaled_x_axis.h"
#include "view/canvas/time_scale_widget.h"
#include "widget_bench_main.h"

namespace cantiva {
namespace {

constexpr int kViewportWidth = 1920;
constexpr int kViewportHeight = 600;
constexpr int kBars = 200;
constexpr int kSignatureChanges = 20;
// A change every ten bars, from bar 5 on.
constexpr int kFirstChangeBar = 5;
constexpr int kBarsPerChange = 10;

struct Signature {
  int x, y;
};
constexpr Signature kSignatures[] = {{3, 4}, {7, 8}, {5, 4}, {6, 8}, {4, 4}};
// Frames each side paints per round of the comparison.
constexpr int kFramesPerRound = 50;

// The song, the view and the factor being measured, built once for the program.
class Bench {
 public:
  Bench() : view_(false, kViewportHeight * 2, nullptr) {
    if (!stage_.work()) return;
    Work& work = *stage_.work();
    work.ClearBeat();
    work.AddBeat(0, 4, 4);
    for (int i = 0; i < kSignatureChanges; ++i) {
      const Signature& signature = kSignatures[i % std::size(kSignatures)];
      work.AddBeat(kFirstChangeBar + i * kBarsPerChange, signature.x, signature.y);
    }
    work.set_duration(work.GetTickByBarIndex(kBars));
    work.set_piano_cells(16);
    view_.resize(kViewportWidth, kViewportHeight + view_.time_scale()->height());
    view_.show();
    QApplication::processEvents();
  }

  // 0: the smallest factor with the song start at the left edge; 1: the largest in mid-song.
  void Zoom(int extreme) {
    ScaledXAxis* axis = view_.scale_x();
    axis->set_scale_factor(extreme == 0 ? axis->MinScaleFactor() : axis->MaxScaleFactor());
    view_.AlignTickToX(extreme == 0 ? 0 : stage_.work()->duration() / 2, 0);
  }

  bool ready() const { return stage_.work() != nullptr; }
  stage::StageView& view() { return view_; }

 private:
  stage::CanvasStage stage_;
  stage::StageView view_;
};

// Built by main, after the application object and before the benchmarks run.
Bench* g_bench = nullptr;

QRectF Exposed(stage::StageView& view) {
  return QRectF(view.mapToSceneForX(0), 0, kViewportWidth, kViewportHeight);
}

void PaintGrid(stage::StageView& view, const QRectF& exposed, QPaintDevice* device) {
  QPainter painter(device);
  painter.translate(-exposed.left(), 0);
  view.grid_scene().drawBackground(&painter, exposed);
}

void GridPaint(benchmark::State& state, int extreme) {
  Bench& bench = *g_bench;
  bench.Zoom(extreme);
  stage::StageView& view = bench.view();
  const QRectF exposed = Exposed(view);
  QImage image(kViewportWidth, kViewportHeight, QImage::Format_ARGB32_Premultiplied);
  for (auto _ : state) PaintGrid(view, exposed, &image);
}

void RulerPaint(benchmark::State& state, int extreme) {
  Bench& bench = *g_bench;
  bench.Zoom(extreme);
  TimeScaleWidget* ruler = bench.view().time_scale();
  QImage image(ruler->size(), QImage::Format_ARGB32_Premultiplied);
  for (auto _ : state) ruler->render(&image);
}

// "grid smallest 0.93 (0.90-0.97)  ...": each paint against its replay.
std::vector<std::string> ReplayRatios() {
  Bench& bench = *g_bench;
  std::vector<std::string> ratios;
  for (int extreme : {0, 1}) {
    bench.Zoom(extreme);
    stage::StageView& view = bench.view();
    const QRectF exposed = Exposed(view);
    const char* zoom = extreme == 0 ? "smallest" : "largest";
    QImage grid(kViewportWidth, kViewportHeight, QImage::Format_ARGB32_Premultiplied);
    ratios.push_back(FormatRatio(
        std::string("grid ") + zoom,
        CompareWithReplay(
            grid, [&](QPaintDevice* device) { PaintGrid(view, exposed, device); }, kFramesPerRound)
            .ratio));
    TimeScaleWidget* ruler = view.time_scale();
    QImage strip(ruler->size(), QImage::Format_ARGB32_Premultiplied);
    ratios.push_back(FormatRatio(
        std::string("ruler ") + zoom,
        CompareWithReplay(
            strip, [&](QPaintDevice* device) { ruler->render(device); }, kFramesPerRound)
            .ratio));
  }
  return ratios;
}

void Register() {
  benchmark::RegisterBenchmark("BM_GridSmallest", GridPaint, 0)->Unit(benchmark::kMicrosecond);
  benchmark::RegisterBenchmark("BM_GridLargest", GridPaint, 1)->Unit(benchmark::kMicrosecond);
  benchmark::RegisterBenchmark("BM_RulerSmallest", RulerPaint, 0)->Unit(benchmark::kMicrosecond);
  benchmark::RegisterBenchmark("BM_RulerLargest", RulerPaint, 1)->Unit(benchmark::kMicrosecond);
}

}  // namespace
}  // namespace cantiva

int main(int argc, char** argv) {
  return cantiva::RunWidgetBenchmarks(
      argc, argv, cantiva::g_bench, cantiva::Register,
      [](const cantiva::SummaryReporter& reporter) {
        std::printf(
            "canvas paint over 1920 px, ms per frame: grid smallest %.3f largest %.3f, "
            "ruler smallest %.3f largest %.3f\n",
            reporter.Seconds("BM_GridSmallest") * 1e3, reporter.Seconds("BM_GridLargest") * 1e3,
            reporter.Seconds("BM_RulerSmallest") * 1e3, reporter.Seconds("BM_RulerLargest") * 1e3);
        std::vector<std::string> line{"replay of the same primitives over ours:"};
        for (const std::string& ratio : cantiva::ReplayRatios()) line.push_back(ratio);
        cantiva::PrintRatioLine(line);
      });
}
