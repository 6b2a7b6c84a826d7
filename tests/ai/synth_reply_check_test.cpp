/*
 * Checks that ReplyProblem returns an empty string for a reply whose values can be used, and
 * otherwise a message naming the place of the bad value. The tests start from a good reply and
 * damage one value at a time, for sung replies and for rap replies.
 */
#include "ai/engine/synth_reply_check.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace cantiva {
namespace {

using Nesko::Singing::MetadataReply;
using Nesko::Singing::RapMetadataReply;

MetadataReply GoodReply() {
  MetadataReply reply;
  for (float start : {0.0f, 0.1f, 0.5f}) reply.add_predictedphones()->set_starttimeinsec(start);
  for (int i = 0; i < 10; ++i) {
    // Zero pitch and negative breath values are legal and must pass. Ten frames make index 9 the
    // last one.
    reply.add_f0s(i % 2 == 0 ? 0.0f : 220.0f);
    reply.add_energy(0.5f);
    reply.add_breath(-0.25f);
  }
  return reply;
}

struct Spoil {
  const char* name;
  std::function<void(MetadataReply&)> spoil;
};

TEST(ReplyProblem, AReplyOfUsableValuesPasses) {
  EXPECT_EQ(ReplyProblem(GoodReply()), "");
  // A reply with no phones and no frames is no problem here.
  EXPECT_EQ(ReplyProblem(MetadataReply()), "");
}

// Each value a merge cannot use is named; the rest of the reply is as good as before.
TEST(ReplyProblem, EachUnusableValueIsNamed) {
  // One frame above the longest allowed reply, at 200 frames per second.
  const int too_many = static_cast<int>(kMaxReplySeconds * 200) + 1;
  const Spoil spoils[] = {
      {"phone 1", [](auto& r) { r.mutable_predictedphones(1)->set_starttimeinsec(std::nanf("")); }},
      {"phone 2", [](auto& r) { r.mutable_predictedphones(2)->set_starttimeinsec(HUGE_VALF); }},
      {"phone 0", [](auto& r) { r.mutable_predictedphones(0)->set_starttimeinsec(-0.5f); }},
      {"phone 1", [](auto& r) { r.mutable_predictedphones(1)->set_starttimeinsec(3601.0f); }},
      {"f0 frame 3", [](auto& r) { r.set_f0s(3, -1.0f); }},
      {"energy frame 2", [](auto& r) { r.set_energy(2, HUGE_VALF); }},
      {"breath frame 9", [](auto& r) { r.set_breath(9, std::nanf("")); }},
      {"pow frame 0", [](auto& r) { r.add_pows(-HUGE_VALF); }},
      {"falsetto has too many frames",
       [too_many](auto& r) { r.mutable_falsetto()->Resize(too_many, 0.0f); }},
  };
  for (const Spoil& spoil : spoils) {
    // A fresh reply for each case, so that the damage of one does not show up in the next.
    MetadataReply reply = GoodReply();
    spoil.spoil(reply);
    const std::string problem = ReplyProblem(reply);
    // Searching backwards from position 0 can match at the very start alone, which makes this a
    // prefix check.
    EXPECT_EQ(problem.rfind("invalid reply: ", 0), 0u) << spoil.name << ": " << problem;
    EXPECT_NE(problem.find(spoil.name), std::string::npos) << spoil.name << ": " << problem;
  }
}

TEST(ReplyProblem, RapRepliesAreCheckedAlike) {
  RapMetadataReply reply;
  reply.add_predictedphones()->set_starttimeinsec(0.25f);
  reply.add_f0s(200.0f);
  reply.add_ctrlinfos()->set_leftpitch(60.0f);
  EXPECT_EQ(ReplyProblem(reply), "");
  reply.mutable_ctrlinfos(0)->set_rightpitch(std::nanf(""));
  EXPECT_NE(ReplyProblem(reply).find("control 0"), std::string::npos);
  // Repairs the control first, so that the phone is the one bad value left.
  reply.mutable_ctrlinfos(0)->set_rightpitch(0.0f);
  reply.mutable_predictedphones(0)->set_starttimeinsec(1e9f);
  EXPECT_NE(ReplyProblem(reply).find("phone 0"), std::string::npos);
}

}  // namespace
}  // namespace cantiva
