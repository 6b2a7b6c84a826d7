#include "works/bean/tempo_map.h"

#include <QDebug>
#include <algorithm>
#include <cmath>
#include <iterator>
#include <limits>

#include "works/bean/time_base.h"
#include "works/bean/work_sorted_list.h"

namespace cantiva {

namespace {

constexpr double kDefaultBeatsPerMinute = 120.0;
// Ticks per second at the speed a song without tempos runs at.
constexpr double kDefaultTicksPerSecond = kDefaultBeatsPerMinute / 60.0 * kTicksPerQuarter;

bool IsUsableTempo(float tempo) { return std::isfinite(tempo) && tempo > 0; }

template <typename T>
QList<std::shared_ptr<T>> CopyEntries(const QList<std::shared_ptr<T>>& entries) {
  QList<std::shared_ptr<T>> copies;
  copies.reserve(entries.size());
  for (const auto& entry : entries) copies.append(std::make_shared<T>(*entry));
  return copies;
}

}  // namespace

TempoMap::TempoMap(const TempoMap& other)
    : tempos_(CopyEntries(other.tempos_)),
      tones_(CopyEntries(other.tones_)),
      beats_(CopyEntries(other.beats_)),
      marks_(CopyEntries(other.marks_)) {}

TempoMap& TempoMap::operator=(const TempoMap& other) {
  if (this != &other) *this = TempoMap(other);
  return *this;
}

bool TempoMap::AddTempo(int pos, float tempo) {
  return AddTempo(std::make_shared<Tempo>(pos, tempo));
}

bool TempoMap::AddTempo(const std::shared_ptr<Tempo>& tempo) {
  if (!tempo || !IsUsableTempo(tempo->tempo())) return false;
  if (!sorted_list::AddUnique(tempos_, tempo)) return false;
  ResetTempoTime();
  return true;
}

int TempoMap::AddTempos(const QList<std::shared_ptr<Tempo>>& tempos) {
  const qsizetype before = tempos_.size();
  for (const auto& tempo : tempos) {
    if (tempo && IsUsableTempo(tempo->tempo())) tempos_.append(tempo);
  }
  // Stable: at a tick, the entry already there comes first, then the new ones in their order,
  // and only the first of them stays.
  std::stable_sort(tempos_.begin(), tempos_.end(),
                   [](const auto& a, const auto& b) { return a->pos() < b->pos(); });
  tempos_.erase(std::unique(tempos_.begin(), tempos_.end(),
                            [](const auto& a, const auto& b) { return a->pos() == b->pos(); }),
                tempos_.end());
  ResetTempoTime();
  return static_cast<int>(tempos_.size() - before);
}

bool TempoMap::ContainTempo(const std::shared_ptr<const Tempo>& tempo) const {
  return tempo && sorted_list::ContainsKey(tempos_, tempo->pos());
}

void TempoMap::SortTempo() { sorted_list::Sort(tempos_); }

bool TempoMap::RemoveTempo(int index) {
  if (!sorted_list::RemoveAt(tempos_, index, "remove tempo invalid index: ")) return false;
  ResetTempoTime();
  return true;
}

bool TempoMap::ModifyTempo(int index, float tempo) {
  if (!sorted_list::IsValidIndex(tempos_, index) || !IsUsableTempo(tempo)) {
    qDebug() << "kInvalid argument";
    return false;
  }
  tempos_[index]->set_tempo(tempo);
  ResetTempoTime();
  return true;
}

void TempoMap::ClearTempo() { tempos_.clear(); }

int TempoMap::TempoSize() const { return static_cast<int>(tempos_.size()); }

std::shared_ptr<const Tempo> TempoMap::GetTempoByIndex(int index) const {
  return sorted_list::EntryAt(tempos_, index, "get tempo invalid index: ");
}

std::shared_ptr<Tempo> TempoMap::GetTempoByIndex(int index) {
  return sorted_list::EntryAt(tempos_, index, "get tempo invalid index: ");
}

std::shared_ptr<const Tempo> TempoMap::GetTempoByTick(int64_t tick) const {
  return sorted_list::LastAtOrBefore(tempos_, tick);
}

std::shared_ptr<Tempo> TempoMap::GetTempoByTick(int64_t tick) {
  return sorted_list::LastAtOrBefore(tempos_, tick);
}

void TempoMap::ResetTempoTime() {
  SortTempo();
  if (tempos_.isEmpty()) return;
  tempos_[0]->set_time(0.0);
  for (int i = 1; i < tempos_.size(); ++i) {
    const Tempo& previous = *tempos_[i - 1];
    const int64_t ticks = int64_t{tempos_[i]->pos()} - previous.pos();
    const double seconds_per_tick =
        60.0 / static_cast<double>(previous.tempo()) / static_cast<double>(kTicksPerQuarter);
    tempos_[i]->set_time(previous.time() + seconds_per_tick * static_cast<double>(ticks));
  }
}

double TempoMap::FirstTicksPerSecond() const {
  return tempos_.isEmpty() ? kDefaultTicksPerSecond : tempos_.first()->coefficient();
}

double TempoMap::TickToSeconds(int64_t tick) const {
  const auto ticks = [](int64_t value) { return static_cast<double>(value); };
  if (tick < 0) return ticks(tick) / FirstTicksPerSecond();
  if (tempos_.isEmpty()) return ticks(tick) / kDefaultTicksPerSecond;
  // The last tempo at or before the tick; a first tempo after tick 0 breaks the song's
  // invariant, so then the song runs on at its speed.
  auto it = tempos_.crbegin();
  while (std::next(it) != tempos_.crend() && (*it)->pos() > tick) ++it;
  const Tempo& tempo = **it;
  return tempo.time() + ticks(tick - tempo.pos()) / tempo.coefficient();
}

int TempoMap::SecondsToTick(double seconds) const {
  // Times before the song start are truncated toward zero, not rounded.
  if (seconds < 0) return TruncToInt(seconds * FirstTicksPerSecond());
  if (tempos_.isEmpty()) return TruncToInt(std::round(seconds * kDefaultTicksPerSecond));
  // The last tempo that starts at or before the time, or else the first.
  auto it = tempos_.crbegin();
  while (std::next(it) != tempos_.crend() && (*it)->time() > seconds) ++it;
  return TickAfter(**it, seconds);
}

int TempoMap::TickAfter(const Tempo& tempo, double seconds) {
  return RoundedTick(tempo.pos(), (seconds - tempo.time()) * tempo.coefficient());
}

TempoMap::TickCursor::TickCursor(const TempoMap& map) : map_(map) {
  const auto& tempos = map.tempos_;
  for (int i = 1; i < tempos.size() && ordered_; ++i) {
    ordered_ = tempos[i - 1]->time() <= tempos[i]->time();
  }
  if (ordered_ && !tempos.isEmpty()) Enter(0);
}

void TempoMap::TickCursor::Enter(int index) {
  const auto& tempos = map_.tempos_;
  const Tempo& tempo = *tempos[index];
  index_ = index;
  // The first tempo also answers the times before it starts; no segment holds negative times.
  segment_start_ = index == 0 ? 0.0 : std::max(tempo.time(), 0.0);
  segment_end_ = index + 1 < tempos.size() ? tempos[index + 1]->time()
                                           : std::numeric_limits<double>::infinity();
  segment_pos_ = tempo.pos();
  segment_time_ = tempo.time();
  segment_ticks_per_second_ = tempo.coefficient();
}

int TempoMap::TickCursor::SegmentRunEnd(double first, double step, int from, int count) const {
  // An estimate from the division, then corrected against the very sums the frames use, so
  // rounding in the estimate never moves a frame into the wrong segment.
  const double estimate = std::ceil((segment_end_ - first) / step);
  int end = estimate < count ? static_cast<int>(std::max(estimate, from + 1.0)) : count;
  const auto in_segment = [&](int i) { return i * step + first < segment_end_; };
  while (end - 1 > from && !in_segment(end - 1)) --end;
  while (end < count && in_segment(end)) ++end;
  return end;
}

int TempoMap::TickCursor::Seek(double seconds) {
  const auto& tempos = map_.tempos_;
  if (seconds < 0 || tempos.isEmpty() || !ordered_ || seconds < segment_start_) {
    return map_.SecondsToTick(seconds);
  }
  int index = index_;
  while (index + 1 < tempos.size() && tempos[index + 1]->time() <= seconds) ++index;
  Enter(index);
  return TickAfter(*tempos[index], seconds);
}

}  // namespace cantiva
