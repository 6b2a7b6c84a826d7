#pragma once

#include <cstdint>

#include "works/bean/time_base.h"

namespace cantiva {

// A singing pattern keeps three floats per tick, so a length read from a file decides how
// much memory opening it takes. Lengths beyond these bounds are refused as a damaged file
// before anything is allocated. 2^24 ticks are about 87 minutes at 400 BPM.
inline constexpr int64_t kMaxPatternTicks = int64_t{1} << 24;
// All singing patterns of one song together (about 400 MB of curves).
inline constexpr int64_t kMaxSongCurveTicks = int64_t{1} << 25;

// Tempo, time-signature, key and mark lists are kept sorted as they grow, so opening a list
// costs time in the square of its length; a longer list than this is refused as a damaged
// file rather than keeping the program busy for hours.
inline constexpr int kMaxStructureListEntries = 10000;

// Every track, pattern and note of an opened song becomes items in the editor's views and
// nodes in the audio engine, so counts no real song comes near are refused with their reason
// before the song is built. The editor's own operations stop at 30 tracks; these bounds lie
// far above what a song made in it holds, and far below what would keep the window busy for
// long or take memory out of proportion.
inline constexpr int kMaxSongTracks = 200;
inline constexpr int kMaxTrackPatterns = 1000;
// Above the most note-ons a MIDI track may bring into one pattern.
inline constexpr int kMaxPatternNotes = 20000;
// Characters of one note's lyric.
inline constexpr int kMaxLyricLength = 1 << 16;

}  // namespace cantiva
