#pragma once

namespace cantiva::canvas {

// How many bars apart the ruler numbers its bars: the smallest of 1, 2, 4, 8, ... bars whose
// width, at the narrowest bar's |bar_pixels|, holds the widest number (|label_pixels|) and the
// gap that keeps two numbers apart.
int BarLabelStep(double bar_pixels, double label_pixels);

}  // namespace cantiva::canvas
