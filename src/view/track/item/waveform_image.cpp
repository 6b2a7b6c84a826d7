/*
 * Renders audio samples into a transparent image, choosing one of four drawing styles by how many
 * samples fall on a column. RenderWaveform checks the input first, and Renderer relies on those
 * checks for its divisions and channel access. Peaks, dots and the mono zoom write pixels through
 * Canvas, while the stereo zoom collects points and lines for a QPainter. Columns are counted in
 * scene pixels from content_begin to find samples, and from first_column to find the place in the
 * image.
 */
#include "view/track/item/waveform_image.h"

#include <QLine>
#include <QPainter>
#include <QPen>
#include <QPoint>
#include <QPolygon>
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "view/common/theme/track_theme.h"
#include "view/track/item/sample_extremes.h"

namespace cantiva {

namespace {

// Above this many samples per column the column shows the window's peaks.
constexpr double kPeakSamplesPerColumn = 50;
constexpr int kPointWidth = 3;

const QRgb kInk = qRgba(qRed(theme::track::kContentInk), qGreen(theme::track::kContentInk),
                        qBlue(theme::track::kContentInk), 255);

int Nearest(double value) { return static_cast<int>(std::lround(value)); }

// Rounds towards minus infinity, where plain division rounds towards zero: -7 / 2 gives -4 here,
// not -3. Columns left of the content have negative numerators and would otherwise crowd onto
// sample 0.
int64_t FloorDiv(int64_t numerator, int64_t denominator) {
  const int64_t quotient = numerator / denominator;
  return (numerator % denominator != 0 && (numerator < 0) != (denominator < 0)) ? quotient - 1
                                                                                : quotient;
}

// Writes ink into the image's pixels directly, keeping every pixel inside it.
class Canvas {
 public:
  // bits() detaches the image from any shared copy, so the writes reach this image alone. The
  // pointer holds only while the image keeps that buffer.
  explicit Canvas(QImage& image)
      : bits_(image.bits()),
        bytes_per_line_(image.bytesPerLine()),
        width_(image.width()),
        height_(image.height()) {}

  int height() const { return height_; }
  // A column outside is dropped, but a row outside moves to the nearest edge, so a sample beyond
  // full scale still leaves a mark.
  void Set(int x, int y) {
    if (x < 0 || x >= width_) return;
    Ink(x, std::clamp(y, 0, height_ - 1));
  }
  // Both end rows are inked, rows outside the image are cut off, and a reversed range draws
  // nothing.
  void Run(int x, int from_row, int to_row) {
    if (x < 0 || x >= width_) return;
    for (int y = std::max(from_row, 0); y <= std::min(to_row, height_ - 1); ++y) Ink(x, y);
  }

 private:
  // Relies on a format of 32 bits per pixel in QRgb layout, such as the ARGB32 that RenderWaveform
  // creates.
  void Ink(int x, int y) { reinterpret_cast<QRgb*>(bits_ + y * bytes_per_line_)[x] = kInk; }

  uchar* const bits_;
  const qsizetype bytes_per_line_;
  const int width_;
  const int height_;
};

// The rows one channel may use, with top and last both included.
struct Lane {
  int top;
  int last;
  int centre;
  double scale;  // rows per unit of sample
};

class Renderer {
 public:
  Renderer(const QList<QList<float>>& channels, const WaveformFrame& frame, QImage& image)
      : channels_(channels),
        frame_(frame),
        canvas_(image),
        image_(image),
        samples_(static_cast<int>(channels.first().size())),
        span_(frame.content_end - frame.content_begin),
        per_column_(static_cast<double>(samples_) / span_) {}

  // 48000 samples over 600 columns are 80 per column and give peaks; over 2000 columns they are 24
  // and give dots; over 96000 they are 0.5 and give the zoomed styles. Exactly 50 still gives
  // dots.
  void Render() {
    if (per_column_ > kPeakSamplesPerColumn) {
      Peaks();
    } else if (per_column_ >= 1) {
      Dots();
    } else if (channels_.size() == 1) {
      ZoomedMono();
    } else {
      ZoomedStereo();
    }
  }

 private:
  int Columns() const { return frame_.end_column - frame_.first_column; }
  // The product is taken in 64 bits, since 10 million samples times column 1000 already overflows
  // an int. With 48000 samples over 600 columns, the column 300 past content_begin gets sample
  // 24000. The result can lie outside the samples, so callers have to bound it.
  int CentreSample(int column) const {
    return static_cast<int>(FloorDiv(
        static_cast<int64_t>(samples_) * (frame_.first_column - frame_.content_begin + column),
        span_));
  }
  // An index outside the samples repeats the first or last one.
  float Sample(int channel, int index) const {
    return channels_[channel][std::clamp(index, 0, samples_ - 1)];
  }
  // One lane per channel, in channel order. For a height of 101, mono gets rows 0 to 100 around
  // 50; stereo gets 0 to 49 around 25 and 50 to 100 around 75, the odd row going to the bottom
  // lane.
  QList<Lane> Lanes() const {
    const int height = canvas_.height();
    if (channels_.size() == 1) return {{0, height - 1, height / 2, height * 0.5}};
    const int half = height / 2;
    const int quarter = height / 4;
    return {{0, half - 1, quarter, height * 0.25},
            {half, height - 1, quarter + half, height * 0.25}};
  }

  // The extremes a column shows for the sample window from..to: a window that reaches past the
  // last sample shows silence, and one that starts before the first counts silence among its
  // samples.
  SampleExtremes WindowExtremes(int channel, int from, int to) const {
    if (to > samples_) return {0, 0};
    const float* samples = channels_[channel].constData();
    // A window wholly before the content has a negative end, which becomes an empty range and so
    // shows silence.
    if (from < 0) return FindExtremes(samples, samples + std::max(to, 0), {0, 0});
    // Starting from the opposite ends of the range lets the samples alone decide. The window is
    // not empty here, as Peaks() asks for at least 50 samples.
    return FindExtremes(samples + from, samples + to, {-1, 1});
  }

  void Peaks() {
    // Half the window, in whole samples: 80.6 per column gives 40, so a column looks at 80
    // samples.
    const int half = static_cast<int>(std::trunc(per_column_)) / 2;
    const QList<Lane> lanes = Lanes();
    for (int column = 0; column < Columns(); ++column) {
      // A column past the end takes the last sample as its centre; its window then reaches beyond
      // the samples and shows silence.
      const int centre = std::min(CentreSample(column), samples_ - 1);
      for (int channel = 0; channel < lanes.size(); ++channel) {
        const SampleExtremes extremes = WindowExtremes(channel, centre - half, centre + half);
        const Lane& lane = lanes[channel];
        // Both runs include the centre row, so silence still draws a line one pixel high. With a
        // scale of 50, a high of 0.4 reaches 20 rows above the centre.
        canvas_.Run(column,
                    std::max(lane.top, lane.centre - Nearest(std::abs(extremes.high) * lane.scale)),
                    lane.centre);
        canvas_.Run(
            column, lane.centre,
            std::min(lane.last, lane.centre + Nearest(std::abs(extremes.low) * lane.scale)));
      }
    }
  }

  void Dots() {
    const QList<Lane> lanes = Lanes();
    for (int column = 0; column < Columns(); ++column) {
      const int centre = CentreSample(column);
      // A window around the centre: centre 100 at 10 samples per column covers 95 to 104. Near the
      // ends it may leave the samples, which Sample() absorbs.
      const int from = static_cast<int>(std::trunc(centre - per_column_ / 2));
      const int to = static_cast<int>(std::trunc(centre + per_column_ / 2));
      for (int index = from; index < to; ++index) {
        for (int channel = 0; channel < lanes.size(); ++channel) {
          const Lane& lane = lanes[channel];
          canvas_.Set(
              column,
              static_cast<int>(std::trunc((Sample(channel, index) + 1) * lane.scale)) + lane.top);
        }
      }
    }
  }

  // The scene columns that show one sample each, with the sample they show.
  template <typename Visit>
  void ForEachSampleColumn(Visit visit) const {
    // Whole columns per sample, at least 1: 1000 columns over 200 samples give a step of 5. The
    // index is worked out anew from each column, so the rounded step does not add up to a drift.
    const int step = std::max(span_ / samples_, 1);
    // Leaves out the outermost column on each side, giving a point three pixels wide room inside
    // the image.
    for (int column = frame_.first_column + 1; column < frame_.end_column - 1; column += step) {
      const int index =
          std::min(static_cast<int>(std::trunc((column - frame_.content_begin) * per_column_)),
                   samples_ - 1);
      visit(column - frame_.first_column, std::max(index, 0));
    }
  }

  void ZoomedMono() {
    const double scale = canvas_.height() * 0.5;
    ForEachSampleColumn([this, scale](int x, int index) {
      const int y = static_cast<int>(std::trunc((Sample(0, index) + 1) * scale));
      for (int dx = -1; dx <= 1; ++dx) {
        canvas_.Set(x + dx, y);
        // For a point on row 1 the row above is left out, which keeps row 0 clear.
        if (y >= 2) canvas_.Set(x + dx, y - 1);
        canvas_.Set(x + dx, y + 1);
      }
      // Fills the area under the point, in its middle column only.
      canvas_.Run(x, y, canvas_.height() - 1);
    });
  }

  void ZoomedStereo() {
    const int height = canvas_.height();
    const int half = height / 2;
    // Maps 1 to the lane's top and -1 to half the image height below: with height 100 and offset
    // 0, samples 1, 0 and -1 give rows 0, 25 and 50. The clamp matters in the bottom lane, where
    // -1 would give row 100.
    auto row = [height](float sample, int offset) {
      return std::clamp(static_cast<int>(std::trunc((1 - sample) * height * 0.25 + offset)), 0,
                        height - 1);
    };
    // Every point and line in one call each: the ink is opaque and drawn without anti-aliasing,
    // so the order they are drawn in changes no pixel, and the pen changes only once.
    QPolygon points;
    QList<QLine> lines;
    QPoint previous[2] = {QPoint(1, row(Sample(0, 0), 0)), QPoint(1, row(Sample(1, 0), half))};
    ForEachSampleColumn([&](int x, int index) {
      for (int channel = 0; channel < 2; ++channel) {
        const QPoint point(x, row(Sample(channel, index), channel == 0 ? 0 : half));
        points.append(point);
        lines.append(QLine(previous[channel], point));
        previous[channel] = point;
      }
    });
    QPainter painter(&image_);
    QPen pen{QColor(kInk)};
    // With a square cap each point comes out as a 3 by 3 square.
    pen.setCapStyle(Qt::SquareCap);
    pen.setJoinStyle(Qt::BevelJoin);
    pen.setWidth(kPointWidth);
    painter.setPen(pen);
    painter.drawPoints(points);
    pen.setWidth(1);
    painter.setPen(pen);
    painter.drawLines(lines);
  }

  // Members initialise in this order, and per_column_ is computed from samples_ and span_, so it
  // has to stay after them. The references require the arguments to outlive the Renderer.
  const QList<QList<float>>& channels_;
  const WaveformFrame& frame_;
  Canvas canvas_;
  QImage& image_;
  const int samples_;
  const int span_;
  const double per_column_;
};

}  // namespace

QImage RenderWaveform(const QList<QList<float>>& channels, const WaveformFrame& frame) {
  const int width = frame.end_column - frame.first_column;
  // An empty span or no samples would lead to a division by zero, and the lanes cover at most two
  // channels. The second channel may not be shorter, because the first one's length bounds the
  // indexes into both.
  const bool drawable = width > 0 && frame.height > 0 && frame.content_end > frame.content_begin &&
                        !channels.isEmpty() && channels.size() <= 2 &&
                        !channels.first().isEmpty() &&
                        (channels.size() == 1 || channels[1].size() >= channels[0].size());
  if (!drawable) return QImage();
  QImage image(width, frame.height, QImage::Format_ARGB32);
  // A new QImage holds uninitialised pixels, and the drawing touches only those it inks.
  image.fill(Qt::transparent);
  Renderer(channels, frame, image).Render();
  return image;
}

}  // namespace cantiva
