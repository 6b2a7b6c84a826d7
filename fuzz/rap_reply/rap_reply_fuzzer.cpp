// Parses a rap timing reply from arbitrary bytes and, when the entry check lets it in, merges
// its phones and pitch with a fixed rap fragment. The merges stay defined (the sanitizers
// check), keep their two phone lists alike, each phone frame within the fragment's bound, and
// write the fragment's frame count of finite pitch values.
#include <glog/logging.h>

#include <cstdint>
#include <memory>

#include "ai/engine/synth_reply_check.h"
#include "ai/engine/synth_util.h"
#include "fastspeech_singing_v3.pb.h"
#include "synth_fragment.h"

using namespace Nesko::Singing;
using cantiva::SynthUtil;
using cantiva::fuzz::Finite;
using cantiva::fuzz::Require;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  FLAGS_minloglevel = google::GLOG_FATAL;
  google::protobuf::SetLogHandler(nullptr);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  auto reply = std::make_shared<RapMetadataReply>();
  if (!reply->ParseFromArray(data, static_cast<int>(size))) return 0;
  if (!cantiva::ReplyProblem(*reply).empty()) return 0;
  auto fragment = cantiva::fuzz::FourSyllableFragment();
  fragment->is_rap_ = true;
  fragment->rap_reply_ = reply;
  const int values = fragment->GetFrameCount() + 3;
  const int last_frame = static_cast<int>(cantiva::kMaxReplySeconds * SynthUtil::kFramesPerSecond);

  ParameterForMetadata metadata;
  SingingParameter singing;
  Require(SynthUtil::ConsonantMerge(fragment, &metadata, &singing) == 0);
  Require(metadata.phones_size() == singing.phones_size());
  for (const auto& phone : metadata.phones()) Require(phone.startframeindex() <= last_frame);
  Require(SynthUtil::MergePitch(fragment, &metadata, nullptr) == 0);
  Require(SynthUtil::MergePitch(fragment, nullptr, &singing) == 0);
  Require(metadata.f0_size() == values && singing.logf0_size() == values);
  Require(Finite(metadata.f0()) && Finite(singing.logf0()));
  return 0;
}
