/*
 * Keeps the spelling of the method names in one place: the parser compares its input with what the
 * naming function returns, so a renamed method needs no second table.
 */
#include "synth_method.h"

namespace cantiva::synth {

std::string_view SynthMethodName(SynthMethod method) {
  switch (method) {
    case SynthMethod::kFetchRapMetadata:
      return "FetchRapMetadata";
    case SynthMethod::kFetchBaseMetadataInput:
      return "FetchBaseMetadataInput";
    case SynthMethod::kFetchAdditionMetadata:
      return "FetchAdditionMetadata";
    case SynthMethod::kFetchWave:
      return "FetchWave";
  }
  // Reached only by a value outside the enum.
  return {};
}

std::optional<SynthMethod> ParseSynthMethod(std::string_view name) {
  for (const SynthMethod method : kAllSynthMethods) {
    if (SynthMethodName(method) == name) return method;
  }
  return std::nullopt;
}

}  // namespace cantiva::synth
