#include "ai/engine/split_util.h"

#include <algorithm>
#include <cmath>
#include <span>
#include <vector>

namespace cantiva {

namespace {

// Silences longer than this separate sub-scores.
constexpr double kMaxInnerSilence = 0.99;
constexpr double kFragmentSeconds = 6.2;

using Syllables = QList<std::shared_ptr<QuantifiedSyllable>>;

// A sub-score seen in place: a run of a score's syllables and the time it starts at.
struct SubScoreView {
  std::span<const std::shared_ptr<QuantifiedSyllable>> syllables;
  double start_time;

  double Duration() const {
    double sum = 0;
    for (const auto& syllable : syllables) sum += syllable->Duration();
    return sum;
  }
};

SubScoreView ViewOf(const QuantifiedScore& sub) {
  return {{sub.syllables_.constData(), static_cast<size_t>(sub.syllables_.size())},
          sub.start_time_};
}

// The sub-scores of a score with syllables, cut at every silence longer than 0.99 s, which
// belongs to none; two such silences in a row leave an empty sub-score between them.
std::vector<SubScoreView> SubScoresOf(const QuantifiedScore& score) {
  std::vector<SubScoreView> sub_scores;
  const Syllables& syllables = score.syllables_;
  double t = score.start_time_;
  qsizetype first = 0;
  double first_time = t;
  for (qsizetype i = 0; i < syllables.size(); ++i) {
    const double duration = syllables[i]->Duration();
    t += duration;
    if (syllables[i]->Empty() && duration > kMaxInnerSilence) {
      sub_scores.push_back(
          {{syllables.constData() + first, syllables.constData() + i}, first_time});
      first = i + 1;
      first_time = t;
    }
  }
  // A long silence that ends the score opens no sub-score after it.
  if (first < syllables.size()) {
    sub_scores.push_back(
        {{syllables.constData() + first, syllables.constData() + syllables.size()}, first_time});
  }
  return sub_scores;
}

std::shared_ptr<QuantifiedFragment> AppendFragment(
    QList<std::shared_ptr<QuantifiedFragment>>& fragments) {
  fragments.append(std::make_shared<QuantifiedFragment>());
  return fragments.back();
}

void TakeShortSubScore(const SubScoreView& sub, QuantifiedFragment& fragment) {
  const auto& syllables = sub.syllables;
  const int size = static_cast<int>(syllables.size());
  fragment.syllables_.reserve(std::min(size, SplitUtil::kFragmentMaxNoteCount));
  int counted = 0;
  for (int i = 0; i < size; ++i) {
    const bool edge = i == 0 || i == size - 1;
    if (edge && syllables[i]->Empty()) continue;
    if (counted++ < SplitUtil::kFragmentMaxNoteCount) fragment.syllables_.append(syllables[i]);
  }
  fragment.start_time_ = sub.start_time;
}

// Cuts a sub-score of 6.2 s or more at deadlines 6.2 s apart: at a silence where one lies
// near the deadline, otherwise with a cross-fade over the syllable the deadline falls in.
// `duration` is the sub-score's.
void CutLongSubScore(const SubScoreView& sub, double duration,
                     QList<std::shared_ptr<QuantifiedFragment>>& fragments,
                     std::shared_ptr<QuantifiedFragment> current) {
  const auto& syllables = sub.syllables;
  const int last = static_cast<int>(syllables.size()) - 1;
  // Room for about as many syllables as 6.2 s of this sub-score hold, and the cross-fade's.
  const auto per_fragment = std::min(
      static_cast<qsizetype>(std::ceil(syllables.size() * kFragmentSeconds / duration)) + 2,
      static_cast<qsizetype>(syllables.size()));
  const auto open_fragment = [&] {
    auto fragment = AppendFragment(fragments);
    fragment->syllables_.reserve(per_fragment);
    return fragment;
  };
  current->syllables_.reserve(per_fragment);
  double c = sub.start_time;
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
      current = open_fragment();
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
      current = open_fragment();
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
      current = open_fragment();
      current->set_fade1(c, g);
      d = c + kFragmentSeconds;
      continue;  // q opens the new fragment too
    }
    current = open_fragment();
    g += next->Duration();
    d = g + kFragmentSeconds;
    i += 2;
    c = g;
  }
}

// Appends the fragments of one sub-score.
void CutSubScore(const SubScoreView& sub, QList<std::shared_ptr<QuantifiedFragment>>& fragments) {
  auto fragment = AppendFragment(fragments);
  if (sub.syllables.size() == 1) {
    fragment->syllables_.append(sub.syllables.front());
    fragment->start_time_ = sub.start_time;
  } else if (const double duration = sub.Duration(); duration < kFragmentSeconds) {
    TakeShortSubScore(sub, *fragment);
  } else {
    CutLongSubScore(sub, duration, fragments, fragment);
  }
}

}  // namespace

QList<std::shared_ptr<QuantifiedFragment>> SplitUtil::SplitFragment(
    const std::shared_ptr<QuantifiedScore>& score) {
  QList<std::shared_ptr<QuantifiedFragment>> fragments;
  if (!score || score->syllables_.isEmpty()) return fragments;
  // The sub-scores are only read here, so they stay views into the score.
  for (const SubScoreView& sub : SubScoresOf(*score)) CutSubScore(sub, fragments);
  return fragments;
}

void SplitUtil::CutScoreByNotesPad(QList<std::shared_ptr<QuantifiedScore>>& sub_scores,
                                   const std::shared_ptr<QuantifiedScore>& score) {
  if (!score || score->syllables_.isEmpty()) return;
  for (const SubScoreView& view : SubScoresOf(*score)) {
    auto sub = std::make_shared<QuantifiedScore>();
    sub->start_time_ = view.start_time;
    sub->syllables_ = Syllables(view.syllables.begin(), view.syllables.end());
    sub_scores.append(std::move(sub));
  }
}

void SplitUtil::CutFragmentsBySyllableFeature(
    QList<std::shared_ptr<QuantifiedFragment>>& fragments,
    const QList<std::shared_ptr<QuantifiedScore>>& sub_scores) {
  for (const auto& sub : sub_scores) CutSubScore(ViewOf(*sub), fragments);
}

void SplitUtil::SetQuantifiedFragmentTime(int, double time,
                                          const std::shared_ptr<QuantifiedFragment>& fragment) {
  fragment->start_time_ = time;
}

}  // namespace cantiva
