#pragma once

#include <cstdint>
#include <memory>

namespace cantiva {

class FragmentFeature;

// The chained content hashes of a fragment. The base hash covers what the base (or rap)
// stage is sung from, the addition hash continues it over the user's pitch, the wave hash
// over the user's power; the cache id equals the wave hash, and the hash id continues the
// wave hash over the fragment's pattern identity.

// One combine step of the running hash `h` with `v`.
uint64_t HashStep(uint64_t h, uint64_t v);

// Sets `hash` to 31 and continues it over the base-stage inputs.
void ComputeBaseHash(const std::shared_ptr<FragmentFeature>& fragment, uint64_t& hash);
// Continues `hash` (the base hash id) over the energy model and the user's pitch.
void ComputeAdditionHash(const std::shared_ptr<FragmentFeature>& fragment, uint64_t& hash);
// Continues `hash` (the addition hash id) over the user's power.
void ComputeWaveHash(const std::shared_ptr<FragmentFeature>& fragment, uint64_t& hash);
// Stores the three stage hashes in the fragment and returns its hash id.
uint64_t ComputeFragmentHash(const std::shared_ptr<FragmentFeature>& fragment);

}  // namespace cantiva
