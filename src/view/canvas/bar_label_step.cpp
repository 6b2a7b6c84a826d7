#include "view/canvas/bar_label_step.h"

#include "view/common/theme/canvas_theme.h"

namespace cantiva::canvas {

namespace {

// Beyond this the song would be wider than any screen holds numbers for.
constexpr int kLargestStep = 1 << 20;

}  // namespace

int BarLabelStep(double bar_pixels, double label_pixels) {
  const double needed = label_pixels + theme::canvas::kBarNumberGap;
  int step = 1;
  while (step < kLargestStep && step * bar_pixels < needed) step *= 2;
  return step;
}

}  // namespace cantiva::canvas
