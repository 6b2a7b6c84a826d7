/*
 * Builds small fragments for the rendering tests, turning each start time into a syllable with a
 * single note; an empty list gives a fragment without syllables.
 */
#include "fragment_builder.h"

#include "ai/engine/synth_util.h"

namespace cantiva::test {

std::shared_ptr<FragmentFeature> MakeFragment(const QList<double>& syllable_starts,
                                              const PatternID& pattern, double real_start,
                                              int pitch) {
  auto fragment = std::make_shared<FragmentFeature>();
  for (const double start : syllable_starts) {
    auto syllable = std::make_shared<SyllableFeature>();
    // Starts are kept as rounded frame indices, so two that lie very close together can end up on
    // the same frame.
    syllable->notes_.append(
        std::make_shared<NoteFeature>(SynthUtil::GetRoundFrameIndexFromSec(start), pitch));
    syllable->phone_ids_ = {10, 11, 12};
    fragment->syllables_.append(syllable);
  }
  fragment->curves_ = std::make_shared<CurveContainer>(40);
  fragment->pattern_id_ = pattern;
  fragment->real_start_time_ = real_start;
  return fragment;
}

}  // namespace cantiva::test
