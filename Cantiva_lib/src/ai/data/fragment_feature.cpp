/*
 * Derives a fragment's times, frame count, lyric text and fade windows from its syllable list and
 * base reply. Nothing is cached: each getter reads the list as it stands at the call. Start and
 * end look only at the first and last syllable, so the list has to be in time order.
 */
#include "ai/data/fragment_feature.h"

#include <glog/logging.h>

#include <cmath>

#include "ai/engine/synth_util.h"
#include "fastspeech_singing_v3.pb.h"

namespace cantiva {

namespace {

// The start is kept and the end is pulled in: 1.0 to 1.2 becomes 1.0 to 1.05.
void SetFade(double start, double end, double& window_start, double& window_end) {
  if (!(start < end)) return;
  window_start = start;
  window_end =
      end - start > FragmentFeature::kMaxFadeLength ? start + FragmentFeature::kMaxFadeLength : end;
}

}  // namespace

double FragmentFeature::GetStartInSec() const {
  return syllables_.isEmpty() ? 0.0 : syllables_.front()->GetStartInSec();
}

double FragmentFeature::GetEndInSec() const {
  return (syllables_.isEmpty() ? 0.0 : syllables_.back()->GetStartInSec()) + kTailSeconds;
}

// Rounding keeps a product just below a whole frame from losing one. With syllables starting at
// 1.0 and 2.0 s, 1.3 s * 200 = 260, plus 1 gives 261.
int FragmentFeature::GetFrameCount() const {
  const double first = GetStartInSec();
  const double last = syllables_.isEmpty() ? 0.0 : syllables_.back()->GetStartInSec();
  return static_cast<int>(
             std::lround((last + kTailSeconds - first) * SynthUtil::kFramesPerSecond)) +
         1;
}

void FragmentFeature::set_fade1(double start, double end) {
  SetFade(start, end, fade_start1_, fade_end1_);
}

void FragmentFeature::set_fade2(double start, double end) {
  SetFade(start, end, fade_start2_, fade_end2_);
}

QByteArray FragmentFeature::Text() const {
  QByteArray text;
  for (const auto& syllable : syllables_) {
    if (syllable->notes_.isEmpty()) continue;
    text += syllable->notes_.front()->lyric_;
  }
  return text;
}

double FragmentFeature::Offset() const {
  if (!base_reply_ || base_reply_->predictedphones_size() < 2) return 0.0;
  return base_reply_->predictedphones(1).starttimeinsec() -
         base_reply_->predictedphones(0).starttimeinsec();
}

void FragmentFeature::Dump() const {
  LOG(INFO) << "Start list fragment feature";
  for (const auto& syllable : syllables_) {
    if (syllable->notes_.isEmpty()) continue;
    LOG(INFO) << "Syllable start: " << syllable->notes_.front()->start_frame_index_;
  }
  LOG(INFO) << "Finish list fragment feature";
}

}  // namespace cantiva
