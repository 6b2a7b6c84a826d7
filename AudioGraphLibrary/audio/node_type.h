#pragma once

namespace audio {

// The kind of source node a new engine track starts with.
enum NodeType : int {
  kAISingerNodeType = 0,  // singing track: singer source, reverb, pan and volume
  kRawAudioNodeType = 1,  // audio track: clip source, pan and volume
};

}  // namespace audio
