#pragma once

#include <string>

#include "fastspeech_singing_v3.pb.h"

namespace cantiva {

// The longest fragment a reply may describe, in seconds: its phone times lie within it and its
// per-frame lists hold no more frames than it has.
inline constexpr double kMaxReplySeconds = 3600.0;

// Replies of the synthesis service are checked where they enter: an empty text when every value
// is one the merge and the next request can use, else what is wrong (a phone time that is not a
// finite number within kMaxReplySeconds, a per-frame value that is not finite or a negative
// pitch, a list longer than the fragment can have).
std::string ReplyProblem(const Nesko::Singing::MetadataReply& reply);
std::string ReplyProblem(const Nesko::Singing::RapMetadataReply& reply);
std::string ReplyProblem(const Nesko::Singing::WaveReply& reply);

}  // namespace cantiva
