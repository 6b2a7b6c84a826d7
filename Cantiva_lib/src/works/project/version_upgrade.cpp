#include <glog/logging.h>

#include <QVersionNumber>
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "works/project/project_file_manager.h"
#include "works/project/project_file_version.h"
#include "works/project/project_limits.h"

namespace cantiva {

namespace {

constexpr double kPi = 3.141592653589793;
constexpr double kTwoPi = 6.283185307179586;

const QVersionNumber kVersionWithoutVibratoShape{3, 0, 0};

// Before 3.0.3 a lone "C大调" stood for "no key", and rap style 2 meant what 1 means now.
void UpgradeKeyAndRapStyle(Work& work) {
  if (work.ToneSize() == 1 && work.GetToneByIndex(0)->tone() == QStringLiteral("C大调")) {
    work.GetToneByIndex(0)->set_tone(QStringLiteral("-"));
  }
  for (const auto& pattern : work.GetAllSingPattern()) {
    auto& sing = static_cast<SingPattern&>(*pattern);
    if (sing.rap_type() == 2) sing.set_rap_type(1);
  }
}

// 3.0.0 kept volumes below 1 as "not edited" and some songs on a scale 50 times larger.
void RescaleVolume(SingPattern& pattern) {
  QList<float>& volume = pattern.GetCurve(CurveType::kVolume);
  for (float& value : volume) {
    if (value >= 0.0f && value < 1.0f) value = -1.0f;
  }
  if (std::none_of(volume.cbegin(), volume.cend(), [](float value) { return value > 2.5f; })) {
    return;
  }
  LOG(INFO) << "HandleVersionDiff"
            << " volume need transfer";
  for (float& value : volume) {
    if (value > 0.0f) value /= 50.0f;
  }
}

// The tempo in force at a song tick; ticks before the first tempo run at its speed.
float BpmAt(const Work& work, int64_t tick) {
  const auto tempo = work.GetTempoByTick(static_cast<int>(tick));
  return tempo ? tempo->tempo() : work.GetTempoByIndex(0)->tempo();
}

// 3.0.0 played a note's vibrato on top of the pitch curve; current songs keep only the
// curve, so the vibrato is added into it.
void BakeVibrato(const Work& work, const Note& note, SingPattern& pattern) {
  const Vibrato& vibrato = *note.vibrato();
  const int64_t start = int64_t{note.pos()} + TruncToInt(vibrato.start_percent() * note.dur());
  const int64_t end = int64_t{note.pos()} + TruncToInt(vibrato.end_percent() * note.dur());
  const int64_t length = end - start;
  if (length <= 0) return;
  const float length_f = static_cast<float>(length);
  const int64_t attack = TruncToInt(vibrato.attack_len() * length_f);
  const int64_t attack_end = start + attack;
  const int64_t release_start = start + TruncToInt((1.0f - vibrato.release_len()) * length_f);
  const float slope = release_start != attack_end
                          ? (vibrato.release_vol() - vibrato.attack_vol()) /
                                static_cast<float>(release_start - attack_end)
                          : 0.0f;
  QList<float>& pitch = pattern.GetCurve(CurveType::kPitch);
  // Ticks outside the curve are left alone, so only the part inside it is visited.
  const int64_t first = std::max<int64_t>(0, -start);
  const int64_t last = std::min<int64_t>(length, pitch.size() - 1 - start);
  for (int64_t i = first; i <= last; ++i) {
    const int64_t index = start + i;
    if (pitch[index] < 0.0f) continue;
    const float bpm = BpmAt(work, pattern.real_pos() + index);
    const float cycles = vibrato.freq() * 60.0f / bpm;
    const float progress = static_cast<float>(i) / length_f;
    const double angle = vibrato.phase() * kPi +
                         static_cast<double>(progress) * (static_cast<double>(cycles) * kTwoPi);
    const float sine = static_cast<float>(std::sin(angle));
    float envelope;
    if (attack != 0 && index <= attack_end) {
      envelope = static_cast<float>(i) * vibrato.attack_vol() / static_cast<float>(attack);
    } else if (release_start != end && index >= release_start) {
      envelope = static_cast<float>(i - length) * vibrato.release_vol() /
                 static_cast<float>(release_start - end);
    } else {
      envelope = static_cast<float>(i - attack) * slope + vibrato.attack_vol();
    }
    pitch[index] += (vibrato.amp() * 0.5f) * sine * envelope;
  }
}

}  // namespace

void ProjectFileManager::HandleVersionDiff(const std::shared_ptr<Work>& work) const {
  if (!work) return;
  const QVersionNumber& version = work->version_number();
  if (version.isNull() || QVersionNumber::compare(version, kProjectFileVersion) < 0) {
    UpgradeKeyAndRapStyle(*work);
  }
  LOG(INFO) << "HandleVersionDiff"
            << ", " << version.toString().toStdString();
  if (!version.isNull() && version != kVersionWithoutVibratoShape) return;
  const bool has_tempo = work->TempoSize() > 0;
  for (const auto& pattern : work->GetAllSingPattern()) {
    auto& sing = static_cast<SingPattern&>(*pattern);
    RescaleVolume(sing);
    if (!has_tempo) continue;
    for (const auto& note : sing.notes()) BakeVibrato(*work, *note, sing);
  }
}

}  // namespace cantiva
