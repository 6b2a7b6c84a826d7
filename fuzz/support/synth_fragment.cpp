/*
 * Builds the fixed fragment that a fuzzed rap reply is merged with, and supplies the checks
 * applied to the merged result.
 */
#include "synth_fragment.h"

#include <cmath>
#include <cstdlib>
#include <limits>

namespace cantiva::fuzz {

namespace {

std::shared_ptr<SyllableFeature> Syllable(int frame, QList<int32_t> phones, int pitch) {
  auto syllable = std::make_shared<SyllableFeature>();
  syllable->notes_.append(std::make_shared<NoteFeature>(frame, pitch));
  syllable->phone_ids_ = phones;
  return syllable;
}

}  // namespace

std::shared_ptr<FragmentFeature> FourSyllableFragment() {
  auto fragment = std::make_shared<FragmentFeature>();
  // Frames rise through 0, 20, 100 and 200, with a one-phone syllable of pitch 0 at either end.
  fragment->syllables_ = {Syllable(0, {3}, 0), Syllable(20, {10, 11, 12}, 60),
                          Syllable(100, {13, 14, 15}, 62), Syllable(200, {3}, 0)};
  fragment->syllables_[1]->consonant_duration_ = 7;
  // The largest int makes any unguarded addition to this duration overflow, which a sanitizer can
  // report.
  fragment->syllables_[2]->consonant_duration_ = std::numeric_limits<int>::max();
  return fragment;
}

void Require(bool holds) {
  if (!holds) std::abort();
}

// Rejects NaN and both infinities. An empty list passes, so the size needs its own check.
bool Finite(const google::protobuf::RepeatedField<float>& values) {
  for (const float value : values) {
    if (!std::isfinite(value)) return false;
  }
  return true;
}

}  // namespace cantiva::fuzz
