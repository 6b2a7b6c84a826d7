#pragma once

#include "works/bean/time_base.h"

namespace cantiva::midi {

// Files are written at the song's own resolution.
inline constexpr int kExportTicksPerQuarter = kTicksPerQuarter;
// Ticks of a file read in clip mode count at this tempo.
inline constexpr double kClipSourceBpm = 120.0;
inline constexpr int kChannel = 0;
inline constexpr int kProgram = 0;
inline constexpr int kVelocity = 50;
// An imported pattern is at least a quarter note long.
inline constexpr int kMinImportedPatternLength = kTicksPerQuarter;

inline constexpr char kContinuationText[] = "-";
inline constexpr char kDefaultLyric[] = "啦";
inline constexpr char kDefaultPronunciation[] = "la";

}  // namespace cantiva::midi
