/*
 * Stores what vibrato commits wrote and later compares it, value by value, with a curve. The
 * records hold their notes weakly, so they do not keep a deleted note alive, and Remember drops
 * the expired ones before it appends.
 */
#include "view/piano/roll/vibrato_commits.h"

#include <algorithm>
#include <utility>

namespace cantiva {

bool SameVibrato(const Vibrato& a, const Vibrato& b) {
  return a.start_percent() == b.start_percent() && a.end_percent() == b.end_percent() &&
         a.freq() == b.freq() && a.amp() == b.amp() && a.phase() == b.phase() &&
         a.attack_len() == b.attack_len() && a.attack_vol() == b.attack_vol() &&
         a.release_len() == b.release_len() && a.release_vol() == b.release_vol();
}

void VibratoCommits::Remember(const std::shared_ptr<const Note>& note, const Vibrato& vibrato,
                              int first, QList<float> values) {
  // A note gone from the song and its history has nothing left to be asked about.
  std::erase_if(commits_, [](const Commit& commit) { return commit.note.expired(); });
  commits_.push_back({note, vibrato, first, std::move(values)});
}

std::optional<bool> VibratoCommits::Holds(const std::shared_ptr<const Note>& note,
                                          const Vibrato& vibrato, const QList<float>& curve) const {
  // Stays empty without a matching record. A mismatch sets false but the search goes on, since
  // another commit of the same vibrato may still fit.
  std::optional<bool> holds;
  for (const Commit& commit : commits_) {
    if (commit.note.lock() != note || !SameVibrato(commit.vibrato, vibrato)) continue;
    // Checked before std::equal, which would read past a shorter curve: 5 values from index 10
    // need a size of at least 15.
    const bool inside = commit.first >= 0 && commit.first + commit.values.size() <= curve.size();
    if (inside &&
        std::equal(commit.values.begin(), commit.values.end(), curve.begin() + commit.first)) {
      return true;
    }
    holds = false;
  }
  return holds;
}

}  // namespace cantiva
