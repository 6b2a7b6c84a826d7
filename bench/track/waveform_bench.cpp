// Rendering the visible part of a 3-minute stereo 48 kHz audio block in a 1920-px view at the
// three zooms of the track view (peaks, dots, zoomed in), and a repaint that draws the cached
// image instead, each as a fraction of a 16 ms frame.
#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "summary_reporter.h"
#include "view/track/item/waveform_image.h"

namespace cantiva {
namespace {

constexpr int kSampleRate = 48000;
constexpr int kSeconds = 180;
constexpr int kSamples = kSampleRate * kSeconds;
constexpr int kViewColumns = 1920;
constexpr int kBlockHeight = 68;
constexpr double kFrameSeconds = 0.016;

// Samples per pixel column at each zoom.
constexpr double kPeakSamplesPerColumn = static_cast<double>(kSamples) / kViewColumns;
constexpr double kDotSamplesPerColumn = 25;
constexpr double kZoomedSamplesPerColumn = 0.5;

const QList<QList<float>>& Stereo() {
  static const QList<QList<float>> channels = [] {
    QList<QList<float>> lists(2, QList<float>(kSamples));
    for (int index = 0; index < kSamples; ++index) {
      lists[0][index] = static_cast<float>(0.8 * std::sin(index * 0.01));
      lists[1][index] = static_cast<float>(0.6 * std::sin(index * 0.013));
    }
    return lists;
  }();
  return channels;
}

// The view shows columns from the middle of the block.
WaveformFrame FrameAt(double samples_per_column) {
  const int span = static_cast<int>(kSamples / samples_per_column);
  const int first = std::max(0, span / 2 - kViewColumns / 2);
  return {0, span, first, first + std::min(span, kViewColumns), kBlockHeight};
}

void Render(benchmark::State& state, double samples_per_column) {
  const QList<QList<float>>& channels = Stereo();
  const WaveformFrame frame = FrameAt(samples_per_column);
  for (auto _ : state) benchmark::DoNotOptimize(RenderWaveform(channels, frame));
}

void BM_Peaks(benchmark::State& state) { Render(state, kPeakSamplesPerColumn); }
void BM_Dots(benchmark::State& state) { Render(state, kDotSamplesPerColumn); }
void BM_ZoomedIn(benchmark::State& state) { Render(state, kZoomedSamplesPerColumn); }

void BM_CachedRepaint(benchmark::State& state) {
  const QImage cached = RenderWaveform(Stereo(), FrameAt(kDotSamplesPerColumn));
  QImage target(kViewColumns, kBlockHeight, QImage::Format_ARGB32_Premultiplied);
  for (auto _ : state) {
    QPainter painter(&target);
    painter.drawImage(QRect(0, 0, kViewColumns, kBlockHeight), cached);
  }
}

BENCHMARK(BM_Peaks)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Dots)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ZoomedIn)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CachedRepaint)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace cantiva

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  cantiva::SummaryReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  std::printf("share of a 16 ms frame: peaks %.3f, dots %.3f, zoomed in %.3f, cached %.3f\n",
              reporter.Seconds("BM_Peaks") / cantiva::kFrameSeconds,
              reporter.Seconds("BM_Dots") / cantiva::kFrameSeconds,
              reporter.Seconds("BM_ZoomedIn") / cantiva::kFrameSeconds,
              reporter.Seconds("BM_CachedRepaint") / cantiva::kFrameSeconds);
  benchmark::Shutdown();
  return 0;
}
