#pragma once

#include <string>

#include "cantiva_model.pb.h"
#include "works/bean/pattern/sing_pattern.h"
#include "works/bean/track/audio_track.h"
#include "works/bean/track/sing_track.h"
#include "works/bean/work.h"

// The messages a song is written as, whole or in parts. The project file writer builds
// whole messages from them; the file encoder takes the parts and writes the bulky node
// lists and the track list itself, between the fields protobuf writes.
namespace cantiva::project_parts {

// Every field of the model but the track list.
void FillModelHead(const Work& work, const std::string& path, proto::AppModel* model);
// Every field of the track but the pattern list.
proto::SingingTrack SingTrackHead(const SingTrack& track);
// Every field of the pattern but the node lists.
void FillSingPatternHead(const SingPattern& pattern, proto::SingingPattern* message);
// The whole pattern and track.
void FillSingPattern(const SingPattern& pattern, proto::SingingPattern* message);
proto::SingingTrack SingTrackMessage(const SingTrack& track);
proto::AudioTrack AudioTrackMessage(const AudioTrack& track);

}  // namespace cantiva::project_parts
