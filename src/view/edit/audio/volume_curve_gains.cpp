/*
 * Resamples a volume curve, which holds one value per tick, into gains evenly spaced in time.
 */
#include "view/edit/audio/volume_curve_gains.h"

#include <algorithm>

#include "models/util/model_log.h"
#include "works/bean/pattern/sing_pattern.h"
#include "works/bean/tempo_map.h"

namespace cantiva {

namespace {
constexpr double kGainStepSeconds = 0.01;
constexpr double kStepsPerSecond = 100.0;
constexpr float kUnchangedGain = 1.0f;
}  // namespace

VolumeCurveGains BuildVolumeCurveGains(const TempoMap& tempo_map, const SingPattern& pattern,
                                       int first, int count) {
  const int origin = pattern.real_pos();
  const double begin = tempo_map.TickToSeconds(static_cast<int64_t>(origin) + first);
  const double end = tempo_map.TickToSeconds(static_cast<int64_t>(origin) + first + count);
  MODEL_LOG(INFO, LOG_CAT_CREATE) << "start time " << begin << ", end time " << end;
  VolumeCurveGains gains;
  const QList<float>& curve = pattern.GetCurve(CurveType::kVolume);
  if (!curve.isEmpty()) {
    // Stepping in seconds keeps the spacing even across tempo changes. The end is left out: 0.5 to
    // 0.525 s gives samples at 0.50, 0.51 and 0.52.
    for (double seconds = begin; seconds < end; seconds += kGainStepSeconds) {
      // The clamp also makes samples before the pattern's start read the first value.
      const qsizetype index = std::clamp<qsizetype>(
          tempo_map.SecondsToTick(seconds) - static_cast<qsizetype>(origin), 0, curve.size() - 1);
      const float value = curve.at(index);
      gains.values.push_back(value > 0 ? value : kUnchangedGain);
    }
  }
  // The cast cuts off the fraction, so 0.256 s after the start becomes step 25.
  gains.start_index = static_cast<int>((begin - tempo_map.TickToSeconds(origin)) * kStepsPerSecond);
  return gains;
}

}  // namespace cantiva
