#pragma once

#include <QByteArray>
#include <QList>
#include <memory>

#include "ai/data/quantified_note.h"
#include "works/bean/curve/curve_container.h"
#include "works/bean/curve/curve_type.h"
#include "works/bean/pattern/pattern_id.h"

namespace cantiva {

// The seconds-based form of one singing pattern: gap-free syllables (syllable k starts at
// start_time_ plus the durations of syllables 0 to k-1) and the user's curves sampled every
// 5 ms from CurveStartTime(). Times are relative to the pattern's start unless named "real".
class QuantifiedScore {
 public:
  static constexpr double kCurveLeadIn = 0.8;
  static constexpr double kCurveTail = 0.3;

  double Duration() const;
  double CurveStartTime() const { return start_time_ - kCurveLeadIn; }
  double CurveEndTime() const { return start_time_ + Duration() + kCurveTail; }
  void SetUserCurves(std::shared_ptr<CurveContainer> curves) { user_curves_ = std::move(curves); }
  QList<float>& Curve(CurveType type) { return user_curves_->Curve(static_cast<int>(type)); }
  std::shared_ptr<CurveContainer> Copy(int start, int count) const;
  // Logs the syllables as "[start, end, lyric]" on one INFO line.
  void Dump() const;

  QList<std::shared_ptr<QuantifiedSyllable>> syllables_;
  std::shared_ptr<CurveContainer> user_curves_;
  double start_time_ = 0;
  bool is_rap_ = false;
  bool is_using_note_pitch_ = false;
  double real_start_time_ = 0;
  double real_duration_ = 0;
  int pattern_real_pos_ = 0;
  int pattern_real_dur_ = 0;
  PatternID pattern_id_;
  QByteArray phone_font_id_;
  QByteArray pitch_font_id_;
  QByteArray power_font_id_;
  QByteArray energy_font_id_;
  QByteArray wave_font_id_;
};

}  // namespace cantiva
