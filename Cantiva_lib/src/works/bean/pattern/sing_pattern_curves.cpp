#include <glog/logging.h>

#include <algorithm>
#include <vector>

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

// target[i] = the usable value of source at frame_ticks[i] (clamped to 0 .. last_tick).
template <CurveType Type>
void SampleFrames(const QList<float>& source, const std::vector<int>& frame_ticks, int last_tick,
                  float* target) {
  for (size_t i = 0; i < frame_ticks.size(); ++i) {
    target[i] = UsableCurveValue<Type>(source[std::clamp(frame_ticks[i], 0, last_tick)]);
  }
}

bool IsEditedVolume(float value) { return value >= 0; }

}  // namespace

QList<float>& SingPattern::GetCurve(CurveType type) {
  return curves_->Curve(static_cast<int>(type));
}

const QList<float>& SingPattern::GetCurve(CurveType type) const {
  return curves_->Curve(static_cast<int>(type));
}

QList<float> SingPattern::CloneCurve(CurveType type) const { return GetCurve(type); }

void SingPattern::CopyFrom(const std::shared_ptr<SingPattern>& other) {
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
  auto result = std::make_shared<CurveContainer>(last + 1);
  const double pattern_start = work.TickToSeconds(real_pos());
  // Every curve samples the same frames: their ticks are worked out once.
  std::vector<int> frame_ticks(static_cast<size_t>(last) + 1);
  TempoMap::TickCursor cursor(work.tempo_map());
  for (int i = 0; i <= last; ++i) {
    const double t = i * step + (pattern_start + start);
    frame_ticks[static_cast<size_t>(i)] = cursor.SecondsToTick(t) - real_pos();
  }
  for (int type_index = 0; type_index < kCurveTypeCount; ++type_index) {
    const auto type = static_cast<CurveType>(type_index);
    const QList<float>& source = GetCurve(type);
    const int last_tick = std::min(real_dur(), static_cast<int>(source.size()) - 1);
    if (last_tick < 0) continue;
    float* target = result->Curve(type_index).data();
    switch (type) {
      case CurveType::kPitch:
        SampleFrames<CurveType::kPitch>(source, frame_ticks, last_tick, target);
        break;
      case CurveType::kPower:
        SampleFrames<CurveType::kPower>(source, frame_ticks, last_tick, target);
        break;
      case CurveType::kVolume:
        SampleFrames<CurveType::kVolume>(source, frame_ticks, last_tick, target);
        break;
    }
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
