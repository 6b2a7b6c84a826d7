#pragma once

#include <QImage>
#include <QPainter>
#include <QPicture>
#include <functional>

#include "alternating_rounds.h"

namespace cantiva {

// Compares a paint of ours with QPainter drawing the same primitives directly: the paint is
// recorded once into a picture (every line, rectangle, text and image it draws), and the
// reference replays that picture onto the same image. Each side paints |frames| times per
// round, alternating over the rounds; the ratio is the replay's time over ours, so it shows
// what our computing costs on top of the drawing itself (1 would be none).
struct PaintComparison {
  RatioSpread ratio;
  // Our seconds per frame, the median over the rounds.
  double seconds_per_frame = 0.0;
};

inline PaintComparison CompareWithReplay(QImage& image,
                                         const std::function<void(QPaintDevice*)>& paint,
                                         int frames) {
  QPicture picture;
  paint(&picture);
  std::vector<double> ours_per_frame;
  const TimedSide replay{"replay", [&] {
                           return WallSeconds([&] {
                             for (int frame = 0; frame < frames; ++frame) {
                               QPainter painter(&image);
                               picture.play(&painter);
                             }
                           });
                         }};
  const TimedSide ours{"ours", [&] {
                         const double seconds = WallSeconds([&] {
                           for (int frame = 0; frame < frames; ++frame) paint(&image);
                         });
                         ours_per_frame.push_back(seconds / frames);
                         return seconds;
                       }};
  const RatioSpread ratio = CompareInRounds(replay, ours);
  return {ratio, Median(ours_per_frame)};
}

}  // namespace cantiva
