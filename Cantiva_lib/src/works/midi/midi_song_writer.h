#pragma once

#include <string>

#include "works/bean/work.h"

namespace cantiva {

// Writes the song's singing patterns as a Standard MIDI File at 480 ticks per quarter note:
// an empty track 0, then per exported pattern one track with its name, program 0 on channel 0
// and per note wholly inside the pattern's play window a lyric (the pronunciation, or the
// lyric when that is empty), a note-on of velocity 50 and its release; the song's tempos go
// once into the first pattern track. With a soloed singing track only the soloed ones take
// part (muted or not), otherwise the unmuted ones; muted and empty patterns are skipped.
// `path` is in the file system's encoding; false when the file cannot be written.
bool WriteSongAsMidi(const Work& work, const std::string& path);

// Whether WriteSongAsMidi would write at least one note: the same tracks, patterns and play
// windows count.
bool HasNotesToExport(const Work& work);

}  // namespace cantiva
