#pragma once

#include <QList>
#include <QString>
#include <memory>

#include "ai/data/quantified_note.h"
#include "ai/data/quantified_score.h"
#include "works/bean/curve/curve_container.h"

namespace cantiva {

// A piece of a score of at most about 6.2 s, sharing its syllables with the score, with the
// cross-fade windows towards its neighbours (seconds relative to the pattern).
class QuantifiedFragment {
 public:
  static constexpr double kCurveTail = 0.3;

  // The end of the last syllable, or of the one before when the last is a silence.
  double end_time() const;
  double CurveStartTime() const { return start_time_ - head_pad_; }
  double CurveEndTime() const { return end_time() + kCurveTail; }
  int CurveStartIndex() const;
  int CurveLength() const;
  void set_fade1(double start, double end);
  void set_fade2(double start, double end);
  bool IsHeadCross() const;
  bool IsEndCross() const;

  // The fragment's own curve window: `count` values of the score's curves from `start`,
  // -1 where the score has none.
  void Copy(const QuantifiedScore& score, int start, int count);
  // Copies the score's curves under this fragment's window.
  void SetUserCurves(const QuantifiedScore& score);
  // Hands the curve window over to the caller.
  std::shared_ptr<CurveContainer> MoveCurves();
  // The head lyrics (or pronunciations) of the syllables, joined without separator; with
  // `without_tail` and three or more syllables, the last two (the cross-fade overlap) are
  // left out.
  QString Lyrics(bool without_tail) const;

  QList<std::shared_ptr<QuantifiedSyllable>> syllables_;
  double start_time_ = 0;
  double head_pad_ = 0;
  double fade_start1_ = 0;
  double fade_end1_ = 0;
  double fade_start2_ = 0;
  double fade_end2_ = 0;
  std::shared_ptr<CurveContainer> curves_;
};

}  // namespace cantiva
