/*
 * Places a run of syllables on the curve frame grid and takes the matching window out of a score's
 * curves. The window opens head_pad_ before start_time_ and closes kCurveTail after the last
 * syllable that isn't a trailing silence, so the syllables, start time and pad have to be final
 * before an index, length or curve window is asked for. Copy and SetUserCurves both replace
 * curves_, and MoveCurves empties it again.
 */
#include "ai/data/quantified_fragment.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "ai/engine/synth_util.h"

namespace cantiva {

namespace {

bool IsWindow(double start, double end) {
  return end - start > std::numeric_limits<double>::epsilon();
}

}  // namespace

double QuantifiedFragment::end_time() const {
  double end = start_time_;
  for (const auto& syllable : syllables_) end += syllable->Duration();
  // One trailing silence is taken off: from a start of 2.0 s, syllables of 1.0 s and 0.5 s and a
  // silence of 0.4 s end at 3.5 s, not 3.9 s.
  if (!syllables_.isEmpty() && syllables_.back()->Empty()) end -= syllables_.back()->Duration();
  return end;
}

int QuantifiedFragment::CurveStartIndex() const {
  return static_cast<int>(std::lround(CurveStartTime() * SynthUtil::kFramesPerSecond));
}

int QuantifiedFragment::CurveLength() const {
  // The extra 1 counts the frame at both ends: at 200 frames per second a window from 1.0 s to 2.0
  // s holds 201 values.
  return static_cast<int>(
             std::lround((CurveEndTime() - CurveStartTime()) * SynthUtil::kFramesPerSecond)) +
         1;
}

void QuantifiedFragment::set_fade1(double start, double end) {
  fade_start1_ = start;
  fade_end1_ = end;
}

void QuantifiedFragment::set_fade2(double start, double end) {
  fade_start2_ = start;
  fade_end2_ = end;
}

bool QuantifiedFragment::IsHeadCross() const { return IsWindow(fade_start1_, fade_end1_); }

bool QuantifiedFragment::IsEndCross() const { return IsWindow(fade_start2_, fade_end2_); }

void QuantifiedFragment::Copy(const QuantifiedScore& score, int start, int count) {
  curves_ = score.user_curves_ ? score.user_curves_->Window(start, count)
                               : std::make_shared<CurveContainer>(count);
}

void QuantifiedFragment::SetUserCurves(const QuantifiedScore& score) {
  const auto frames = [](double seconds) {
    return std::lround(seconds * SynthUtil::kFramesPerSecond);
  };
  // Each start is rounded to a frame before subtracting, which keeps the offset on the grid of
  // CurveStartIndex.
  const int offset = static_cast<int>(frames(CurveStartTime()) - frames(score.CurveStartTime()));
  curves_ = score.Copy(offset, CurveLength());
}

// The move leaves curves_ null, so a second call returns null until the window is filled again.
std::shared_ptr<CurveContainer> QuantifiedFragment::MoveCurves() { return std::move(curves_); }

QString QuantifiedFragment::Lyrics(bool without_tail) const {
  qsizetype count = syllables_.size();
  if (without_tail && count >= 3) count -= 2;
  // The head note's lyric (or pronunciation, without a lyric) of each syllable with notes.
  const auto head_text = [this](qsizetype index) -> QStringView {
    const auto& notes = syllables_[index]->notes_;
    if (notes.isEmpty()) return {};
    const QuantifiedNote& head = *notes.front();
    return head.lyric().isEmpty() ? head.pronouncing() : head.lyric();
  };
  // Sized once and filled in place: a fragment joins dozens of one-character lyrics.
  qsizetype length = 0;
  for (qsizetype i = 0; i < count; ++i) length += head_text(i).size();
  QString lyrics(length, Qt::Uninitialized);
  QChar* out = lyrics.data();
  // This pass has to visit the same texts as the sizing pass, because the string's characters are
  // uninitialized until written here.
  for (qsizetype i = 0; i < count; ++i) {
    const QStringView text = head_text(i);
    out = std::copy(text.begin(), text.end(), out);
  }
  return lyrics;
}

}  // namespace cantiva
