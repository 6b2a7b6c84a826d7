#pragma once

#include "cantiva_model.pb.h"
#include "works/bean/work.h"

namespace cantiva {

// The checks of an opened song's counts against the bounds in project_limits.h. Each throws
// WorksParseError (kProtoParseFailed) with the user text that names what was over, before
// anything is built of what it counts.
void CheckSongTrackCount(size_t tracks);
void CheckSingTrackCounts(const proto::SingingTrack& track);
void CheckAudioTrackCounts(const proto::AudioTrack& track);
// The same bounds on a song built by a reader that has no message to count first (scores,
// legacy projects): the song is refused before the editor builds anything of it.
void CheckSongCounts(const Work& work);

}  // namespace cantiva
