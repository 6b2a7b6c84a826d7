#include <QDebug>
#include <cmath>

#include "works/bean/work.h"
#include "works/bean/work_sorted_list.h"

namespace cantiva {

namespace {

// Ticks per second at 120 beats per minute, the speed a song without tempos runs at.
constexpr double kDefaultTicksPerSecond = 960.0;

bool IsUsableTempo(float tempo) { return std::isfinite(tempo) && tempo > 0; }

}  // namespace

bool Work::AddTempo(int pos, float tempo) { return AddTempo(std::make_shared<Tempo>(pos, tempo)); }

bool Work::AddTempo(const std::shared_ptr<Tempo>& tempo) {
  if (!tempo || !IsUsableTempo(tempo->tempo())) return false;
  if (!sorted_list::AddUnique(tempos_, tempo)) return false;
  ResetTempoTime();
  return true;
}

bool Work::ContainTempo(const std::shared_ptr<Tempo>& tempo) const {
  return tempo && sorted_list::ContainsKey(tempos_, tempo->pos());
}

void Work::SortTempo() { sorted_list::Sort(tempos_); }

bool Work::RemoveTempo(int index) {
  if (!sorted_list::RemoveAt(tempos_, index, "remove tempo invalid index: ")) return false;
  ResetTempoTime();
  return true;
}

bool Work::ModifyTempo(int index, float tempo) {
  if (!sorted_list::IsValidIndex(tempos_, index) || !IsUsableTempo(tempo)) {
    qDebug() << "kInvalid argument";
    return false;
  }
  tempos_[index]->set_tempo(tempo);
  ResetTempoTime();
  return true;
}

void Work::ClearTempo() { tempos_.clear(); }

int Work::TempoSize() const { return static_cast<int>(tempos_.size()); }

std::shared_ptr<Tempo> Work::GetTempoByIndex(int index) const {
  return sorted_list::EntryAt(tempos_, index, "get tempo invalid index: ");
}

std::shared_ptr<Tempo> Work::GetTempoByTick(int tick) const {
  return sorted_list::LastAtOrBefore(tempos_, tick);
}

void Work::ResetTempoTime() {
  SortTempo();
  if (tempos_.isEmpty()) return;
  tempos_[0]->set_time(0.0);
  for (int i = 1; i < tempos_.size(); ++i) {
    const Tempo& previous = *tempos_[i - 1];
    const int ticks = tempos_[i]->pos() - previous.pos();
    const double seconds_per_tick = 60.0 / static_cast<double>(previous.tempo()) / 480.0;
    tempos_[i]->set_time(previous.time() + seconds_per_tick * ticks);
  }
}

double Work::FirstTicksPerSecond() const {
  return tempos_.isEmpty() ? kDefaultTicksPerSecond : tempos_.first()->coefficient();
}

double Work::TickToSeconds(int tick) const {
  if (tick < 0) return tick / FirstTicksPerSecond();
  if (tempos_.isEmpty()) return tick / kDefaultTicksPerSecond;
  std::shared_ptr<Tempo> tempo = GetTempoByTick(tick);
  // A first tempo after tick 0 breaks the song's invariant; run on at its speed.
  if (!tempo) tempo = tempos_.first();
  return tempo->time() + (tick - tempo->pos()) / tempo->coefficient();
}

int Work::SecondsToTick(double seconds) const {
  // Times before the song start are truncated toward zero, not rounded.
  if (seconds < 0) return static_cast<int>(seconds * FirstTicksPerSecond());
  if (tempos_.isEmpty()) return static_cast<int>(std::lround(seconds * kDefaultTicksPerSecond));
  std::shared_ptr<Tempo> tempo = tempos_.first();
  for (auto it = tempos_.crbegin(); it != tempos_.crend(); ++it) {
    if ((*it)->time() <= seconds) {
      tempo = *it;
      break;
    }
  }
  return tempo->pos() +
         static_cast<int>(std::lround((seconds - tempo->time()) * tempo->coefficient()));
}

}  // namespace cantiva
