#pragma once

#include "view/edit/session/song_change.h"

namespace cantiva {

class AudioBridge;
class AudioControl;
class Work;

// What the engine and the transport do after one write to the song: the bridge mirrors the
// changed tracks, patterns, tempo map or master volume into the engine, then the transport
// rebuilds its metronome and tells the views (StateChanged). Changes the engine does not hear
// (names, colours, notes, curves sung at the next request, the loop) need nothing here. A
// gesture's change is followed write by write.
void FollowSongInEngine(AudioBridge& bridge, AudioControl& control, Work& work,
                        const SongChange& change);

}  // namespace cantiva
