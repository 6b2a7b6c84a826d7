#pragma once

#include "works/bean/pattern/audio_pattern.h"
#include "works/bean/tempo_map.h"
#include "works/bean/work.h"

namespace cantiva {

// What a tempo edit does to the patterns of a song. Singing patterns keep their ticks, so
// their notes now last a different time and must be sung again. Audio clips keep their place
// in seconds (the times stored on the clip under the tempo map that held before the edit) and
// take the ticks those seconds have under the new map.

// Gives the clip the ticks of its stored seconds under `tempo_map`; returns the tick where the
// clip now ends.
int RetimeClip(const TempoMap& tempo_map, AudioPattern& clip);

// Marks every singing pattern dirty and retimes every audio clip of the song.
void RetimePatternsForTempo(Work& work);

}  // namespace cantiva
