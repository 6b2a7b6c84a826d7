#pragma once

#include <string>
#include <vector>

namespace cantiva::bench {

// Decodes the audio file at |path| with libavformat and libavcodec alone, straight from the
// file: every frame of its first audio stream, interleaved as float at the file's own rate and
// channels. Empty when the file cannot be decoded.
std::vector<float> DecodeStraight(const std::string& path);

}  // namespace cantiva::bench
