/*
 * Fills a fragment with the pattern's identity and span and three one-note syllables, the last at
 * frame 400 to match kScriptedFrameCount, the number of values a scripted reply carries.
 */
#include "scripted_fragment.h"

namespace cantiva::test {

std::shared_ptr<FragmentFeature> ScriptedFragment(const SingPattern& pattern) {
  auto fragment = std::make_shared<FragmentFeature>();
  fragment->pattern_id_ = pattern.pattern_id();
  fragment->pattern_real_pos_ = pattern.real_pos();
  fragment->pattern_real_dur_ = pattern.real_dur();
  for (const int frame : {100, 200, 400}) {
    auto syllable = std::make_shared<SyllableFeature>();
    syllable->notes_.append(std::make_shared<NoteFeature>(frame, 60));
    syllable->phone_ids_ = {3};
    fragment->syllables_.append(syllable);
  }
  return fragment;
}

}  // namespace cantiva::test
