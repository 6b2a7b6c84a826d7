// Parses a synthesis service reply from arbitrary bytes and, when the entry check lets it in,
// merges it with a fixed fragment as the addition and wave requests do. The merge stays defined
// (the sanitizers check) and writes the frame count every per-frame list must have, each value
// finite, each phone frame within the fragment's bound.
#include <glog/logging.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <memory>

#include "ai/data/fragment_feature.h"
#include "ai/engine/synth_reply_check.h"
#include "ai/engine/synth_util.h"
#include "fastspeech_singing_v3.pb.h"
#include "synth_fragment.h"

namespace {

using namespace Nesko::Singing;
using cantiva::FragmentFeature;
using cantiva::SynthUtil;

// The shared fragment with the reply as both of its replies.
std::shared_ptr<FragmentFeature> MergedFragment(const std::shared_ptr<MetadataReply>& reply) {
  auto fragment = cantiva::fuzz::FourSyllableFragment();
  fragment->base_reply_ = reply;
  fragment->addition_reply_ = reply;
  return fragment;
}

using cantiva::fuzz::Finite;
using cantiva::fuzz::Require;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  FLAGS_minloglevel = google::GLOG_FATAL;
  google::protobuf::SetLogHandler(nullptr);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  auto reply = std::make_shared<MetadataReply>();
  if (!reply->ParseFromArray(data, static_cast<int>(size))) return 0;
  if (!cantiva::ReplyProblem(*reply).empty()) return 0;
  const auto fragment = MergedFragment(reply);
  const int values = fragment->GetFrameCount() + 3;
  const int last_frame = static_cast<int>(cantiva::kMaxReplySeconds * SynthUtil::kFramesPerSecond);

  ParameterForMetadata metadata;
  SingingParameter singing;
  Require(SynthUtil::ConsonantMerge(fragment, &metadata, &singing) == 0);
  Require(metadata.phones_size() == singing.phones_size());
  for (const auto& phone : metadata.phones()) Require(phone.startframeindex() <= last_frame);
  Require(SynthUtil::MergePitch(fragment, &metadata, nullptr) == 0);
  Require(SynthUtil::MergePitch(fragment, nullptr, &singing) == 0);
  Require(SynthUtil::MergeBreath(fragment, &singing) == 0);
  Require(SynthUtil::MergeEnergyValue(fragment, &singing) == 0);
  Require(metadata.f0_size() == values && singing.logf0_size() == values &&
          singing.apvalue_size() == values && singing.energyvalue_size() == values);
  Require(Finite(metadata.f0()) && Finite(singing.logf0()) && Finite(singing.apvalue()) &&
          Finite(singing.energyvalue()));
  return 0;
}
