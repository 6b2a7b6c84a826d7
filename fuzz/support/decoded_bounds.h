#pragma once

#include <cstdint>

#include "audio/audio_properties.h"

namespace cantiva::fuzz {

// The output the decoder fuzz targets ask for: few values per second, so the decoder's own
// bound stays well within the fuzzer's memory limit.
inline constexpr audio::AudioProperties kFuzzOutput{1, 8000, audio::sample_format::kFloat};

// Quiets the codec library and glog: damaged input is reported on almost every run.
void SilenceDecoderLogs();

// Aborts unless `count` values are whole frames of kFuzzOutput within the decoder's bound.
void CheckDecodedLength(std::uint64_t count);

}  // namespace cantiva::fuzz
