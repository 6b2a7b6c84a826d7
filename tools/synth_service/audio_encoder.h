#pragma once

#include <grpcpp/support/status.h>

#include <string>
#include <vector>

namespace cantiva::synth {

// The audio formats a wave request may name, matched without regard to case; an empty name
// means WAV.
inline constexpr char kSupportedAudioFormats[] = "WAV, MP3, M4A, FLAC, OGG";

// Encodes mono samples (-1..1) as one complete audio file of `format`: WAV is written directly,
// the others through FFmpeg. An unknown format gives INVALID_ARGUMENT, a codec that cannot be
// used here FAILED_PRECONDITION, each with a message naming the format.
grpc::Status EncodeAudio(const std::vector<float>& samples, int sample_rate,
                         const std::string& format, std::string* file);

}  // namespace cantiva::synth
