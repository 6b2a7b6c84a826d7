/*
 * Runs one 64-bit hash through three stages, so that each stage's id also depends on what the
 * earlier stages covered. ComputeFragmentHash passes the same variable through base, addition and
 * wave in that order and stores its value after each. A changed power curve thus leaves the first
 * two ids alone, while a changed note carries into all three.
 */
#include "models/rendering/fragment_hash.h"

#include <QByteArray>
#include <bit>

#include "ai/data/fragment_feature.h"
#include "models/rendering/rendering_engine.h"

namespace cantiva {

namespace {

constexpr uint64_t kMultiplier = 0xc6a4a7935bd1e995ULL;
constexpr uint64_t kIncrement = 0xe6546b64ULL;
constexpr uint64_t kBaseSeed = 31;

// Widening goes through a signed type, so -1 becomes 0xFFFFFFFFFFFFFFFF and not
// 0x00000000FFFFFFFF.
uint64_t FromInt(int value) { return static_cast<uint64_t>(static_cast<int64_t>(value)); }

// +0.0 and -0.0 both give 0; any other value its 32-bit pattern.
uint64_t FromFloat(float value) {
  return value == 0.0f ? 0 : static_cast<uint64_t>(std::bit_cast<uint32_t>(value));
}

// The text is hashed from 0 on its own and folded in as one value. An empty text still takes a
// step, so the same id in the phone or the pitch font slot gives different chains.
uint64_t HashText(uint64_t h, const QByteArray& text) {
  uint64_t t = 0;
  for (const char byte : text) {
    // The signed char cast gives bytes above 127 the same value whether plain char is signed or
    // not.
    t = HashStep(t, static_cast<uint64_t>(static_cast<int64_t>(static_cast<signed char>(byte))));
  }
  return HashStep(h, t);
}

}  // namespace

// Zero values count too: with v = 0, k stays 0 and the state still moves to h * kMultiplier +
// kIncrement, modulo 2^64.
uint64_t HashStep(uint64_t h, uint64_t v) {
  uint64_t k = v * kMultiplier;
  k ^= k >> 47;
  k *= kMultiplier;
  h ^= k;
  h *= kMultiplier;
  return h + kIncrement;
}

void ComputeBaseHash(const std::shared_ptr<FragmentFeature>& fragment, uint64_t& hash) {
  hash = kBaseSeed;
  hash = HashStep(hash, FromInt(RenderingEngine::instance()->GetSampleRate()));
  hash = HashText(hash, fragment->phone_font_id_);
  hash = HashText(hash, fragment->pitch_font_id_);
  hash = HashStep(hash, fragment->is_using_note_pitch_ ? 1 : 0);
  for (const auto& syllable : fragment->syllables_) {
    hash = HashStep(hash, FromInt(syllable->consonant_duration_));
    for (const auto& note : syllable->notes_) {
      hash = HashStep(hash, FromInt(note->start_frame_index_));
      hash = HashStep(hash, FromInt(note->pitch_));
      hash = HashStep(hash, FromInt(note->tone_));
      hash = HashStep(hash, FromFloat(note->left_pitch_));
      hash = HashStep(hash, FromFloat(note->right_pitch_));
    }
    for (const int32_t phone : syllable->phone_ids_) hash = HashStep(hash, FromInt(phone));
  }
}

void ComputeAdditionHash(const std::shared_ptr<FragmentFeature>& fragment, uint64_t& hash) {
  hash = HashText(hash, fragment->energy_font_id_);
  if (!fragment->curves_) return;
  for (const float value : fragment->Curve(CurveType::kPitch)) {
    if (value > 0) hash = HashStep(hash, FromFloat(value));
  }
}

void ComputeWaveHash(const std::shared_ptr<FragmentFeature>& fragment, uint64_t& hash) {
  if (!fragment->curves_) return;
  for (const float value : fragment->Curve(CurveType::kPower)) {
    // Zero counts here, unlike for pitch: the values -1, 0 and 0.5 take two steps.
    if (value >= 0) hash = HashStep(hash, FromFloat(value));
  }
}

uint64_t ComputeFragmentHash(const std::shared_ptr<FragmentFeature>& fragment) {
  uint64_t hash = 0;
  ComputeBaseHash(fragment, hash);
  fragment->SetBaseHashId(hash);
  ComputeAdditionHash(fragment, hash);
  fragment->SetAdditionHashId(hash);
  ComputeWaveHash(fragment, hash);
  fragment->SetWaveHashId(hash);
  // The pattern identity comes last, so equal content in two patterns shares its stage hashes but
  // not the returned id.
  const PatternID& id = fragment->get_pattern_id();
  hash = HashStep(hash, static_cast<uint64_t>(id.pattern_ptr_id));
  hash = HashStep(hash, static_cast<uint64_t>(id.audio_pattern_id));
  return HashStep(hash, FromInt(id.audio_track_id));
}

}  // namespace cantiva
