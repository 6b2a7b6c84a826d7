// Rendering the visible part of a 3-minute stereo 48 kHz audio block in a 1920-px view at the
// three zooms of the track view (peaks, dots, zoomed in), and a repaint that draws the cached
// image instead, each as a fraction of a 16 ms frame. The last line compares each zoom with
// QPainter drawing what it shows directly, the sample windows walked plainly (a line per
// column and lane from the window's highest sample to its lowest, a point per sample, a line
// through the samples), and the cached repaint with the frame's budget; alternated in rounds.
#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "alternating_rounds.h"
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
// Frames each side draws per round of the comparison.
constexpr int kFramesPerRound = 20;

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

// The plain QPainter drawing of the frame, as described at the top.
QImage PlainWaveform(const QList<QList<float>>& channels, const WaveformFrame& frame) {
  const int width = frame.end_column - frame.first_column;
  QImage image(width, frame.height, QImage::Format_ARGB32);
  image.fill(Qt::transparent);
  QPainter painter(&image);
  painter.setPen(QColor(Qt::black));
  const int samples = static_cast<int>(channels.first().size());
  const int span = frame.content_end - frame.content_begin;
  const double per_column = static_cast<double>(samples) / span;
  const int lane_height = frame.height / 2;
  const double scale = frame.height * 0.25;
  auto sample_at = [&](int column) {
    const auto index =
        static_cast<int64_t>(samples) * (frame.first_column - frame.content_begin + column) / span;
    return std::clamp(static_cast<int>(index), 0, samples - 1);
  };
  for (int channel = 0; channel < 2; ++channel) {
    const float* values = channels[channel].constData();
    const int centre_row = channel * lane_height + lane_height / 2;
    if (per_column < 1) {
      QPolygon line;
      for (int column = 0; column < width; ++column) {
        line << QPoint(column, centre_row - static_cast<int>(values[sample_at(column)] * scale));
      }
      painter.drawPolyline(line);
      continue;
    }
    const int half = std::max(static_cast<int>(per_column) / 2, 1);
    for (int column = 0; column < width; ++column) {
      const int centre = sample_at(column);
      const int from = std::max(centre - half, 0);
      const int to = std::min(centre + half, samples);
      if (per_column > 50) {
        const auto [low, high] = std::minmax_element(values + from, values + to);
        painter.drawLine(column, centre_row - static_cast<int>(*high * scale), column,
                         centre_row - static_cast<int>(*low * scale));
      } else {
        for (int index = from; index < to; ++index) {
          painter.drawPoint(column, centre_row - static_cast<int>(values[index] * scale));
        }
      }
    }
  }
  return image;
}

// Each zoom against its plain drawing, and the cached repaint against the frame's budget.
std::vector<std::string> RoundRatios() {
  std::vector<std::string> ratios;
  const std::pair<const char*, double> zooms[] = {{"peaks", kPeakSamplesPerColumn},
                                                  {"dots", kDotSamplesPerColumn},
                                                  {"zoomed in", kZoomedSamplesPerColumn}};
  auto frames_of = [](auto draw) {
    return WallSeconds([&] {
      for (int frame = 0; frame < kFramesPerRound; ++frame) benchmark::DoNotOptimize(draw());
    });
  };
  for (const auto& [name, samples_per_column] : zooms) {
    const WaveformFrame frame = FrameAt(samples_per_column);
    const TimedSide plain{
        "plain", [&] { return frames_of([&] { return PlainWaveform(Stereo(), frame); }); }};
    const TimedSide ours{
        "ours", [&] { return frames_of([&] { return RenderWaveform(Stereo(), frame); }); }};
    ratios.push_back(FormatRatio(name, CompareInRounds(plain, ours)));
  }
  const QImage cached = RenderWaveform(Stereo(), FrameAt(kDotSamplesPerColumn));
  QImage target(kViewColumns, kBlockHeight, QImage::Format_ARGB32_Premultiplied);
  const TimedSide repaint{"cached", [&] {
                            return frames_of([&] {
                              QPainter painter(&target);
                              painter.drawImage(QRect(0, 0, kViewColumns, kBlockHeight), cached);
                              return 0;
                            });
                          }};
  ratios.push_back(FormatRatio(
      "cached (budget)", CompareInRounds(BudgetSide(kFrameSeconds * kFramesPerRound), repaint)));
  return ratios;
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
  std::vector<std::string> line{"plain QPainter drawing over ours:"};
  for (const std::string& ratio : cantiva::RoundRatios()) line.push_back(ratio);
  cantiva::PrintRatioLine(line);
  benchmark::Shutdown();
  return 0;
}
