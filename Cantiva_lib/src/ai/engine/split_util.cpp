#include "ai/engine/split_util.h"

namespace cantiva {

namespace {

// Silences longer than this separate sub-scores.
constexpr double kMaxInnerSilence = 0.99;
constexpr double kFragmentSeconds = 6.2;

using Syllables = QList<std::shared_ptr<QuantifiedSyllable>>;

std::shared_ptr<QuantifiedFragment> AppendFragment(
    QList<std::shared_ptr<QuantifiedFragment>>& fragments) {
  fragments.append(std::make_shared<QuantifiedFragment>());
  return fragments.back();
}

void TakeShortSubScore(const QuantifiedScore& sub, QuantifiedFragment& fragment) {
  const Syllables& syllables = sub.syllables_;
  int counted = 0;
  for (int i = 0; i < syllables.size(); ++i) {
    const bool edge = i == 0 || i == syllables.size() - 1;
    if (edge && syllables[i]->Empty()) continue;
    if (counted++ < SplitUtil::kFragmentMaxNoteCount) fragment.syllables_.append(syllables[i]);
  }
  fragment.start_time_ = sub.start_time_;
}

// Cuts a sub-score of 6.2 s or more at deadlines 6.2 s apart: at a silence where one lies
// near the deadline, otherwise with a cross-fade over the syllable the deadline falls in.
void CutLongSubScore(const QuantifiedScore& sub,
                     QList<std::shared_ptr<QuantifiedFragment>>& fragments,
                     std::shared_ptr<QuantifiedFragment> current) {
  const Syllables& syllables = sub.syllables_;
  const int last = static_cast<int>(syllables.size()) - 1;
  double c = sub.start_time_;
  double d = c + kFragmentSeconds;
  int i = 0;
  while (i <= last) {
    const auto& q = syllables[i];
    current->syllables_.append(q);
    if (i == last) {
      if (q->Empty()) current->syllables_.removeLast();
      current->start_time_ = d - kFragmentSeconds;
      return;
    }
    double g = c + q->Duration();
    if (!(c <= d && d <= g)) {
      ++i;
      c = g;
      continue;
    }
    if (q->Empty()) {
      current->syllables_.removeLast();
      current->start_time_ = d - kFragmentSeconds;
      current = AppendFragment(fragments);
      d = g + kFragmentSeconds;
      ++i;
      c = g;
      continue;
    }
    Syllables& held = current->syllables_;
    const int count = static_cast<int>(held.size());
    int silence = -1;
    if (count > 2) {
      for (int j = count - 2; j >= 1; --j) {
        if (held[j]->Empty()) {
          silence = j;
          break;
        }
      }
    }
    if (silence >= 0) {
      double between = 0;
      for (int j = silence + 1; j < count - 1; ++j) between += held[j]->Duration();
      held.erase(held.begin() + silence, held.end());
      current->start_time_ = d - kFragmentSeconds;
      current = AppendFragment(fragments);
      i -= count - 2 - silence;
      c -= between;
      d = c + kFragmentSeconds;
      continue;
    }
    if (i == last - 1) {
      if (!syllables[last]->Empty()) held.append(syllables[last]);
      current->start_time_ = d - kFragmentSeconds;
      return;
    }
    const auto& next = syllables[i + 1];
    current->start_time_ = d - kFragmentSeconds;
    if (!next->Empty()) {
      held.append(next);
      current->set_fade2(c, g);
      current = AppendFragment(fragments);
      current->set_fade1(c, g);
      d = c + kFragmentSeconds;
      continue;  // q opens the new fragment too
    }
    current = AppendFragment(fragments);
    g += next->Duration();
    d = g + kFragmentSeconds;
    i += 2;
    c = g;
  }
}

}  // namespace

QList<std::shared_ptr<QuantifiedFragment>> SplitUtil::SplitFragment(
    const std::shared_ptr<QuantifiedScore>& score) {
  QList<std::shared_ptr<QuantifiedFragment>> fragments;
  if (!score || score->syllables_.isEmpty()) return fragments;
  QList<std::shared_ptr<QuantifiedScore>> sub_scores;
  CutScoreByNotesPad(sub_scores, score);
  CutFragmentsBySyllableFeature(fragments, sub_scores);
  return fragments;
}

void SplitUtil::CutScoreByNotesPad(QList<std::shared_ptr<QuantifiedScore>>& sub_scores,
                                   const std::shared_ptr<QuantifiedScore>& score) {
  if (!score) return;
  double t = score->start_time_;
  const auto open_sub_score = [&sub_scores](double start) {
    auto sub = std::make_shared<QuantifiedScore>();
    sub->start_time_ = start;
    sub_scores.append(sub);
  };
  for (int i = 0; i < score->syllables_.size(); ++i) {
    const auto& syllable = score->syllables_[i];
    if (sub_scores.isEmpty()) open_sub_score(t);
    const double duration = syllable->Duration();
    t += duration;
    if (syllable->Empty() && duration > kMaxInnerSilence) {
      if (i != score->syllables_.size() - 1) open_sub_score(t);
      continue;
    }
    sub_scores.back()->syllables_.append(syllable);
  }
}

void SplitUtil::CutFragmentsBySyllableFeature(
    QList<std::shared_ptr<QuantifiedFragment>>& fragments,
    const QList<std::shared_ptr<QuantifiedScore>>& sub_scores) {
  for (const auto& sub : sub_scores) {
    auto fragment = AppendFragment(fragments);
    if (sub->syllables_.size() == 1) {
      fragment->syllables_.append(sub->syllables_.front());
      fragment->start_time_ = sub->start_time_;
    } else if (sub->Duration() < kFragmentSeconds) {
      TakeShortSubScore(*sub, *fragment);
    } else {
      CutLongSubScore(*sub, fragments, fragment);
    }
  }
}

void SplitUtil::SetQuantifiedFragmentTime(int, double time,
                                          const std::shared_ptr<QuantifiedFragment>& fragment) {
  fragment->start_time_ = time;
}

}  // namespace cantiva
