#pragma once

namespace cantiva {

// Conversions between a frequency in hertz and a pitch-curve value. A curve value is a
// key-row coordinate: the integer part is the MIDI key of a piano-roll row and the row's
// centre lies at key + 0.5, so 220 Hz (key 57) is 57.5. A curve value of -1 means "no
// pitch" and pairs with 0 Hz.
class LineUtil {
 public:
  LineUtil() = delete;

  // -1 for exactly 0 Hz.
  static double GetPitch(float hz);
  // 0 Hz for exactly -1.
  static float GetF0(double pitch);
};

}  // namespace cantiva
