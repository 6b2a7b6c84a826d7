#pragma once

namespace cantiva {

// The pixel law shared by the volume fader and the reverb slider: a power curve up to
// −24 dB (low), a straight run from low to 0 dB (zero), and a straight run above zero
// whose +6 dB lies `upper_span` pixels further. Positions within two pixels of zero read
// as 0 dB, so the handle snaps there.
struct DecibelLaw {
  static constexpr double kMinGain = -70;
  static constexpr double kMaxGain = 6;
  // The fader's law runs over its width less this margin at the right.
  static constexpr int kFaderRightMargin = 16;

  double zero = 0;
  double low = 0;
  double upper_span = 0;

  // The fader: its right end minus 16 pixels is the base, and every mark sits 3 pixels in.
  static DecibelLaw ForFader(int right);
  // The reverb slider: the base is the full width and no marks are inset.
  static DecibelLaw ForReverb(int width);

  double PaintX(double level) const;
  double Level(int x) const;
};

// Gains set from a position or a typed value stay in −70 … +6 dB; not a number gives −70.
double ClampGain(double level);

}  // namespace cantiva
