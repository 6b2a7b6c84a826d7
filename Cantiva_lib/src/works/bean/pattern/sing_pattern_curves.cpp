#include <glog/logging.h>

#include <algorithm>
#include <utility>

#include "util/line_util.h"
#include "works/bean/pattern/sing_pattern.h"
#include "works/bean/work.h"

namespace cantiva {

namespace {

// Step of the volume samples handed to the audio engine.
constexpr double kAudioVolumeStepSeconds = 0.01;

// The curve value the synthesis takes from an edited value, for a curve of type |Type|.
template <CurveType Type>
float UsableCurveValue(float value) {
  if constexpr (Type == CurveType::kPitch) return value > 0 ? LineUtil::GetF0(value) : -1.0f;
  if constexpr (Type == CurveType::kPower) return value >= 0 && value <= 1 ? value : -1.0f;
  if constexpr (Type == CurveType::kVolume) return value;
}

bool IsEditedVolume(float value) { return value >= 0; }

}  // namespace

QList<float>& SingPattern::GetCurve(CurveType type) {
  return curves_->Curve(static_cast<int>(type));
}

// The pointer does not pass its constness on: a read through the writable overload would copy a
// list that a copy of the pattern shares.
const QList<float>& SingPattern::GetCurve(CurveType type) const {
  return std::as_const(*curves_).Curve(static_cast<int>(type));
}

QList<float> SingPattern::CloneCurve(CurveType type) const { return GetCurve(type); }

void SingPattern::CopyFrom(const std::shared_ptr<const SingPattern>& other) {
  if (other) curves_->Copy(other->curves_);
}

std::shared_ptr<CurveContainer> SingPattern::GetCurves(int start, int count) const {
  if (start >= real_dur()) return nullptr;
  return curves_->Copy(start, std::min(count, real_dur() - start));
}

void SingPattern::SetCurveValue(CurveType type, int index, float value) {
  QList<float>& curve = GetCurve(type);
  if (index >= 0 && index < curve.size()) curve[index] = value;
}

void SingPattern::ClearUserPitch() { GetCurve(CurveType::kPitch).fill(-1.0f); }

std::shared_ptr<CurveContainer> SingPattern::CurveInterpolation(const Work& work, double start,
                                                                double end, double step) const {
  if (start >= end || step <= 0) {
    LOG(ERROR) << "Interpolation time error";
    return nullptr;
  }
  const int last = static_cast<int>((end - start) / step);
  // The curves are equally long, so every curve samples the same clamped tick of a frame.
  const int last_tick = std::min(real_dur(), curves_->Size() - 1);
  if (last_tick < 0) return std::make_shared<CurveContainer>(last + 1);
  auto result = CurveContainer::MakeForOverwrite(last + 1);
  const float* pitch = GetCurve(CurveType::kPitch).constData();
  const float* power = GetCurve(CurveType::kPower).constData();
  const float* volume = GetCurve(CurveType::kVolume).constData();
  float* pitch_frames = result->Curve(static_cast<int>(CurveType::kPitch)).data();
  float* power_frames = result->Curve(static_cast<int>(CurveType::kPower)).data();
  float* volume_frames = result->Curve(static_cast<int>(CurveType::kVolume)).data();
  const int pattern_pos = real_pos();
  const double first = work.TickToSeconds(pattern_pos) + start;
  TempoMap::TickCursor cursor(work.tempo_map());
  const int last_song_tick = ClampToInt(int64_t{pattern_pos} + last_tick);
  cursor.ForEachFrameTick(first, step, last + 1, pattern_pos, last_song_tick,
                          [&](int i, int song_tick) {
                            const int tick = song_tick - pattern_pos;
                            pitch_frames[i] = pitch[tick];
                            power_frames[i] = UsableCurveValue<CurveType::kPower>(power[tick]);
                            volume_frames[i] = UsableCurveValue<CurveType::kVolume>(volume[tick]);
                          });
  // Pitches become frequencies in a pass of their own: the conversion is a call, which in the
  // sampling loop would keep the loop's values out of registers.
  for (int i = 0; i <= last; ++i) {
    pitch_frames[i] = UsableCurveValue<CurveType::kPitch>(pitch_frames[i]);
  }
  return result;
}

std::shared_ptr<AudioFragment> SingPattern::GetCurveToAudio(const Work& work,
                                                            CurveType type) const {
  auto fragment = std::make_shared<AudioFragment>();
  if (type != CurveType::kVolume || real_dur() <= 0) return fragment;
  const QList<float>& volume = GetCurve(CurveType::kVolume);
  const int scan_end = std::min(real_dur(), static_cast<int>(volume.size()));
  const double pattern_start = work.TickToSeconds(real_pos());

  // Hands over the stretch of edited ticks first .. last (inclusive) when it spans at
  // least two ticks.
  auto add_stretch = [&](int first, int last) {
    if (first >= last) return;
    const double s = work.TickToSeconds(real_pos() + first);
    const double e = work.TickToSeconds(real_pos() + last);
    LOG(INFO) << "start time " << s << ", end time " << e;
    QList<float> samples;
    for (double t = s; t < e; t += kAudioVolumeStepSeconds) {
      const int index = std::clamp(work.SecondsToTick(t) - real_pos(), 0, scan_end - 1);
      samples.append(volume[index]);
    }
    fragment->values.append(samples);
    fragment->offsets.append(static_cast<int>((s - pattern_start) * 100));
  };

  int run_start = -1;
  for (int i = 0; i < scan_end; ++i) {
    if (IsEditedVolume(volume[i])) {
      if (run_start < 0) run_start = i;
    } else if (run_start >= 0) {
      add_stretch(run_start, i - 1);
      run_start = -1;
    }
  }
  // A stretch edited through the last examined tick is handed over like any other.
  if (run_start >= 0) add_stretch(run_start, scan_end - 1);
  return fragment;
}

}  // namespace cantiva
