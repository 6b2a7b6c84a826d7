#pragma once

namespace cantiva {

// The tempos the song dialogs let through, in beats per minute.
inline constexpr double kMinDialogTempo = 30.0;
inline constexpr double kMaxDialogTempo = 400.0;

// A tempo above the top becomes the top, one below the bottom the bottom.
inline double ClampDialogTempo(double bpm) {
  if (bpm > kMaxDialogTempo) return kMaxDialogTempo;
  if (bpm < kMinDialogTempo) return kMinDialogTempo;
  return bpm;
}

}  // namespace cantiva
