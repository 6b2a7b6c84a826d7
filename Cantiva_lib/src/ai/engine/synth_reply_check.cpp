/*
 * Screens synthesis replies for values that later steps could not convert or send on. One helper
 * tests phone start times and another tests per-frame lists; each returns an empty string or a
 * text naming the first bad entry. The metadata overloads run these helpers list by list and put a
 * common prefix on what they find.
 */
#include "ai/engine/synth_reply_check.h"

#include <cmath>

#include "ai/engine/synth_util.h"

namespace cantiva {

namespace {

using google::protobuf::RepeatedField;
using google::protobuf::RepeatedPtrField;
using Nesko::Singing::PredictedPhone;

// 3600 s at 200 frames per second allows 720000 entries; phone lists and rap controls are held to
// the same count.
constexpr int kMaxReplyFrames = static_cast<int>(kMaxReplySeconds * SynthUtil::kFramesPerSecond);

std::string PhonesProblem(const RepeatedPtrField<PredictedPhone>& phones) {
  if (phones.size() > kMaxReplyFrames) return "too many phones: " + std::to_string(phones.size());
  for (int i = 0; i < phones.size(); ++i) {
    const float start = phones[i].starttimeinsec();
    // NaN compares false with both bounds, so only the finite test catches it.
    if (!std::isfinite(start) || start < 0.0f || start > kMaxReplySeconds) {
      return "phone " + std::to_string(i) + " starts at " + std::to_string(start) + " s";
    }
  }
  return {};
}

std::string FramesProblem(const char* name, const RepeatedField<float>& values, float lowest) {
  if (values.size() > kMaxReplyFrames) {
    return std::string(name) + " has too many frames: " + std::to_string(values.size());
  }
  for (int i = 0; i < values.size(); ++i) {
    if (!std::isfinite(values[i]) || values[i] < lowest) {
      return std::string(name) + " frame " + std::to_string(i) + " is " + std::to_string(values[i]);
    }
  }
  return {};
}

// Nothing is less than minus infinity, so with this bound only the finite test can fail and
// negative values pass.
constexpr float kAnyFinite = -HUGE_VALF;

}  // namespace

std::string ReplyProblem(const Nesko::Singing::MetadataReply& reply) {
  // The braced list runs all six checks before the loop starts; the first text in list order is
  // returned.
  for (const std::string& problem :
       {PhonesProblem(reply.predictedphones()), FramesProblem("f0", reply.f0s(), 0.0f),
        FramesProblem("pow", reply.pows(), kAnyFinite),
        FramesProblem("breath", reply.breath(), kAnyFinite),
        FramesProblem("falsetto", reply.falsetto(), kAnyFinite),
        FramesProblem("energy", reply.energy(), kAnyFinite)}) {
    if (!problem.empty()) return "invalid reply: " + problem;
  }
  return {};
}

std::string ReplyProblem(const Nesko::Singing::RapMetadataReply& reply) {
  std::string problem = PhonesProblem(reply.predictedphones());
  if (problem.empty()) problem = FramesProblem("f0", reply.f0s(), 0.0f);
  if (problem.empty() && reply.ctrlinfos_size() > kMaxReplyFrames) problem = "too many controls";
  // An earlier problem, such as an oversized list, keeps this loop from running, and the first bad
  // control ends it.
  for (int i = 0; problem.empty() && i < reply.ctrlinfos_size(); ++i) {
    const auto& control = reply.ctrlinfos(i);
    if (!std::isfinite(control.leftpitch()) || !std::isfinite(control.rightpitch())) {
      problem = "control " + std::to_string(i) + " is not finite";
    }
  }
  return problem.empty() ? problem : "invalid reply: " + problem;
}

std::string ReplyProblem(const Nesko::Singing::WaveReply&) {
  // The sound is checked by the decoder, which bounds what it decodes.
  return {};
}

}  // namespace cantiva
