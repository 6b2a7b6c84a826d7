#pragma once

#include "works/bean/work.h"

namespace cantiva::render {

// Puts every track and pattern of `work` into the audio engine (singing tracks with their
// patterns, audio tracks with their clips, volume and mute) and stores the engine's ids
// in the song's tracks and pattern identities. The engine must be started.
void MirrorWorkIntoEngine(Work& work);

// Seconds from the song start to the end of its last pattern.
double SongEndSeconds(const Work& work);

}  // namespace cantiva::render
