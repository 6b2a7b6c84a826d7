#pragma once

#include <QList>
#include <memory>

#include "ai/data/fragment_feature.h"

namespace cantiva::test {

// A fragment whose sung syllables start at the given seconds (from the pattern start), one
// note of `pitch` each with three phone ids, and curve windows of 40 unedited frames.
std::shared_ptr<FragmentFeature> MakeFragment(const QList<double>& syllable_starts,
                                              const PatternID& pattern = PatternID(),
                                              double real_start = 0, int pitch = 60);

// A reply of `count` predicted phones, phone i starting at 0.1 * i seconds.
template <typename Reply>
std::shared_ptr<Reply> MakePhoneReply(int count) {
  auto reply = std::make_shared<Reply>();
  for (int i = 0; i < count; ++i) reply->add_predictedphones()->set_starttimeinsec(0.1f * i);
  return reply;
}

}  // namespace cantiva::test
