/*
 * Measures a score by summing its syllables, hands out windows of the user's curves and logs the
 * syllables. Syllables store no start of their own, so Dump rebuilds the times with a running sum
 * from start_time_.
 */
#include "ai/data/quantified_score.h"

#include <glog/logging.h>

#include <cstdio>
#include <string>

namespace cantiva {

double QuantifiedScore::Duration() const {
  double sum = 0;
  for (const auto& syllable : syllables_) sum += syllable->Duration();
  return sum;
}

// Returns null when the score has no curves; `start` counts curve samples, not seconds.
std::shared_ptr<CurveContainer> QuantifiedScore::Copy(int start, int count) const {
  return user_curves_ ? user_curves_->Copy(start, count) : nullptr;
}

void QuantifiedScore::Dump() const {
  std::string list;
  double time = start_time_;
  char number[64];
  for (const auto& syllable : syllables_) {
    const double end = time + syllable->Duration();
    list += "[";
    std::snprintf(number, sizeof number, "%f", time);
    list += number;
    list += ", ";
    std::snprintf(number, sizeof number, "%f", end);
    list += number;
    list += ", ";
    list += syllable->notes_.isEmpty() ? std::string()
                                       : syllable->notes_.front()->lyric().toStdString();
    list += "], ";
    time = end;
  }
  // Without this return, taking the last ", " off an empty list would wrap the unsigned size.
  if (list.empty()) return;
  list.resize(list.size() - 2);
  LOG(INFO) << "Dump"
            << ", Quantified score " << list;
}

}  // namespace cantiva
