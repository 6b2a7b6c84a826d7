#pragma once

#include <google/protobuf/repeated_field.h>

#include <memory>

#include "ai/data/fragment_feature.h"

namespace cantiva::fuzz {

// A silence, two sung syllables with consonants of their own, and a closing silence: the
// fragment a fuzzed reply is merged with.
std::shared_ptr<FragmentFeature> FourSyllableFragment();

void Require(bool holds);
bool Finite(const google::protobuf::RepeatedField<float>& values);

}  // namespace cantiva::fuzz
