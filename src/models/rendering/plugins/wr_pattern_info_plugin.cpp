/*
 * Builds a pattern's list of time spans one fragment per call, with previous_end and gap_key
 * carried by the caller from one call to the next. Gaps are pushed as done at once, while a
 * fragment's span stays open until UpdatePatternInfo marks it by hash id.
 */
#include "models/rendering/plugins/wr_pattern_info_plugin.h"

#include "works/bean/pattern/sing_pattern.h"
#include "works/bean/time_base.h"
#include "works/bean/work.h"

namespace cantiva {

void WRPatternInfoPlugin::ResetPatternFragmentInfo(
    const std::shared_ptr<const SingPattern>& pattern, const Work& work,
    const std::shared_ptr<FragmentFeature>& fragment, double& previous_end, int& gap_key,
    bool last) {
  const double start = fragment->GetStartInSec();
  const double end = fragment->GetEndInSec();
  if (start > previous_end) {
    pattern->PushFragmentInfo(gap_key, previous_end, start, true);
    ++gap_key;
  }
  // A span begins where the previous one ended if the two overlap: with previous_end 4.0, a
  // fragment from 3.5 to 6.0 is recorded as 4.0 to 6.0. A start of 0 is never moved.
  const bool overlaps_previous = start > 0 && previous_end > start;
  pattern->PushFragmentInfo(fragment->GetHashId(), overlaps_previous ? previous_end : start, end,
                            false);
  previous_end = end;
  if (!last) return;
  const TempoMap& tempo = work.tempo_map();
  // Converting both ends and subtracting respects the tempo at the pattern's place in the song,
  // which converting the duration alone would miss.
  const double length =
      tempo.TickToSeconds(SaturatingAdd(pattern->real_pos(), pattern->real_dur())) -
      tempo.TickToSeconds(pattern->real_pos());
  if (end < length) pattern->PushFragmentInfo(gap_key, end, length, true);
}

void WRPatternInfoPlugin::UpdatePatternInfo(const std::shared_ptr<const SingPattern>& pattern,
                                            const std::shared_ptr<FragmentFeature>& fragment) {
  pattern->SetFragmentInfoSuccess(fragment->GetHashId());
}

}  // namespace cantiva
