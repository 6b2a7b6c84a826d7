#pragma once

#include <array>
#include <optional>
#include <string_view>

namespace cantiva::synth {

// The four methods of the synthesis service.
enum class SynthMethod {
  kFetchRapMetadata,
  kFetchBaseMetadataInput,
  kFetchAdditionMetadata,
  kFetchWave
};

inline constexpr std::array<SynthMethod, 4> kAllSynthMethods = {
    SynthMethod::kFetchRapMetadata, SynthMethod::kFetchBaseMetadataInput,
    SynthMethod::kFetchAdditionMetadata, SynthMethod::kFetchWave};

// The method's name as it appears in its gRPC path ("FetchWave").
std::string_view SynthMethodName(SynthMethod method);
std::optional<SynthMethod> ParseSynthMethod(std::string_view name);

}  // namespace cantiva::synth
