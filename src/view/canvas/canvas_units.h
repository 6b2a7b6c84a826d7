#pragma once

// The units of the canvas axes: scene x of a tick is tick * kPixelsPerTick * x factor, a pitch
// row is kPitchRowPixels * y factor high, a track row kTrackRowPixels * y factor.
namespace cantiva::canvas {

inline constexpr double kPixelsPerTick = 0.1;
// Largest x factor of a view on the beat grid (the track view) and on the cell grid (the roll).
inline constexpr double kBeatGridMaxFactor = 3000;
inline constexpr double kCellGridMaxFactor = 30;

inline constexpr double kPitchRowPixels = 19;
// Pitch rows stay between 8 and 128 px high.
inline constexpr double kPitchRowMinPixels = 8;
inline constexpr double kPitchRowMaxPixels = 128;

inline constexpr double kTrackRowPixels = 76;
// Track rows stay between 76 and 160 px high.
inline constexpr double kTrackRowMinPixels = 76;
inline constexpr double kTrackRowMaxPixels = 160;

// One wheel notch and the zoom it makes: the factor changes by 20 % per notch.
inline constexpr double kWheelNotch = 120;
inline constexpr double kZoomPerNotch = 0.2;

}  // namespace cantiva::canvas
