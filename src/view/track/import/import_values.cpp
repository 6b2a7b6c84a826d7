/*
 * Prepares imported values for a song: a MIDI file's tempo list, and a pitch track in fixed-rate
 * frames resampled onto curve ticks.
 */
#include "view/track/import/import_values.h"

#include <algorithm>
#include <cmath>

#include "util/line_util.h"
#include "view/dialog/song_common/tempo_limits.h"

namespace cantiva {

namespace {

// How close to a frame, in frames, a tick counts as on it.
constexpr double kOnFrame = 1e-4;

}  // namespace

QList<std::shared_ptr<Tempo>> ImportedTempos(float first_bpm,
                                             const QList<std::shared_ptr<Tempo>>& midi_tempos) {
  QList<std::shared_ptr<Tempo>> tempos;
  const auto taken = [&tempos](int tick) {
    return std::any_of(tempos.begin(), tempos.end(), [tick](const std::shared_ptr<Tempo>& tempo) {
      return tempo->pos() == tick;
    });
  };
  for (const std::shared_ptr<Tempo>& midi : midi_tempos) {
    // Can only add on the first pass, as the list is never empty afterwards. An empty MIDI list
    // yields an empty result, without first_bpm.
    if (tempos.isEmpty() && midi->pos() != 0) tempos.append(std::make_shared<Tempo>(0, first_bpm));
    if (taken(midi->pos())) continue;
    tempos.append(
        std::make_shared<Tempo>(midi->pos(), static_cast<float>(ClampDialogTempo(midi->tempo()))));
  }
  return tempos;
}

void FillPitchFromFrames(QList<float>& curve, const float* hz, int count,
                         const std::function<double(int)>& seconds_of) {
  if (hz == nullptr || count <= 0) return;
  for (int w = 0; w < curve.size(); ++w) {
    const double t = seconds_of(w);
    // The last frame stands unless a branch below replaces it.
    float frequency = hz[count - 1];
    if (t < 0) {
      frequency = hz[0];
    } else {
      // A tick on a frame takes that frame, though the tempo map's seconds may miss it by a
      // rounding error.
      const double raw = t * kA2mFramesPerSecond;
      // For example, 0.29 s times 100 can come out just under 29; it snaps to 29, so lo and hi are
      // the same frame and share is 0.
      const double nearest = std::round(raw);
      const double frame = std::abs(raw - nearest) < kOnFrame ? nearest : raw;
      const auto hi = static_cast<long long>(std::ceil(frame));
      if (hi < count) {
        const auto lo = std::max(0LL, static_cast<long long>(std::floor(frame)));
        // At 0.125 s the frame is 12.5: lo is 12, hi is 13, and share 0.5 takes the value midway.
        const double share = frame - static_cast<double>(lo);
        frequency = static_cast<float>(hz[lo] + (hz[hi] - hz[lo]) * share);
      }
    }
    // Interpolation happens in Hz, and only its result is converted to pitch.
    curve[w] = static_cast<float>(LineUtil::GetPitch(frequency));
  }
}

}  // namespace cantiva
