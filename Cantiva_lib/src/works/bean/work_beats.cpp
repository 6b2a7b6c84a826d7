/*
 * Keeps the time-signature list and converts between ticks, beats and bars. An entry stores the
 * bar it starts at, not a tick; start ticks are summed from the preceding entries on each request,
 * so changing a signature moves the later ones without a re-timing step. These sums and the
 * backward searches need the list sorted by bar.
 */
#include <QDebug>
#include <algorithm>

#include "works/bean/work.h"
#include "works/bean/work_sorted_list.h"

namespace cantiva {

namespace {

constexpr int kTicksPerQuarter = 480;

// Ticks of one beat with denominator `y` (at least 1 tick, whatever the denominator).
int BeatTicks(int y) {
  // Integer arithmetic: 4 gives 480, 8 gives 240, 2 gives 960 and 1 gives 1920. Denominators
  // between multiples of four round down, so 6 counts as 4.
  const int ticks = y > 3 ? kTicksPerQuarter / (y / 4) : (4 / y) * kTicksPerQuarter;
  return std::max(1, ticks);
}

// A missing time signature counts as 4/4.
int NumeratorOf(const std::shared_ptr<Beat>& beat) { return beat ? beat->x() : 4; }
int DenominatorOf(const std::shared_ptr<Beat>& beat) { return beat ? beat->y() : 4; }

int BeatTicksOf(const std::shared_ptr<Beat>& beat) { return BeatTicks(DenominatorOf(beat)); }

int BarTicksOf(const std::shared_ptr<Beat>& beat) { return BeatTicksOf(beat) * NumeratorOf(beat); }

}  // namespace

bool Work::AddBeat(int bar_index, int x, int y) {
  // A numerator of 0 would make a bar 0 ticks long, and GetBarIndexByTick divides by the bar
  // length.
  if (x < 1 || y < 1) return false;
  return AddBeat(std::make_shared<Beat>(bar_index, x, y));
}

bool Work::AddBeat(const std::shared_ptr<Beat>& beat) {
  return sorted_list::AddUnique(beats_, beat);
}

bool Work::ContainsBeat(const std::shared_ptr<Beat>& beat) const {
  return beat && sorted_list::ContainsKey(beats_, beat->bar_index());
}

void Work::SortBeat() { sorted_list::Sort(beats_); }

void Work::RemoveBeat(int index) {
  if (sorted_list::RemoveAt(beats_, index, "remove beat invalid index: ")) SortBeat();
}

void Work::RemoveBeat(const std::shared_ptr<Beat>& beat) {
  const int index = GetBeatIndex(beat);
  if (index >= 0) beats_.removeAt(index);
}

void Work::ModifyBeat(int index, int x, int y) {
  if (!sorted_list::IsValidIndex(beats_, index) || x < 1 || y < 1) {
    sorted_list::LogInvalidIndex("modify beat invalid argument: ", index);
    return;
  }
  // The bar, which is the sort key, stays as it is, so no re-sort is needed.
  beats_[index]->set_x(x);
  beats_[index]->set_y(y);
}

void Work::ClearBeat() { beats_.clear(); }

int Work::BeatSize() const { return static_cast<int>(beats_.size()); }

std::shared_ptr<Beat> Work::GetBeatByIndex(int index) const {
  return sorted_list::EntryAt(beats_, index, "get beat invalid index: ");
}

int Work::GetBeatIndex(const std::shared_ptr<Beat>& beat) const {
  return static_cast<int>(beats_.indexOf(beat));
}

std::shared_ptr<Beat> Work::GetBeatByTick(int tick) const {
  if (tick <= 0) return GetBeatByIndex(0);
  if (tick >= duration_) return GetBeatByIndex(BeatSize() - 1);
  // Searching from the back makes the first hit the latest signature already in force at the tick.
  for (int i = BeatSize() - 1; i >= 0; --i) {
    if (BeatTickAt(i) <= tick) return beats_[i];
  }
  return GetBeatByIndex(0);
}

int Work::GetPerBeatTicks(const std::shared_ptr<Beat>& beat) const { return BeatTicksOf(beat); }

int Work::GetPerBarTicks(const std::shared_ptr<Beat>& beat) const { return BarTicksOf(beat); }

int Work::GetCellTicks(const std::shared_ptr<Beat>& beat) const {
  const float beat_ticks = static_cast<float>(BeatTicksOf(beat));
  // Fewer than one cell per whole note would divide by zero; count it as one.
  const float cells =
      static_cast<float>(std::max(1, piano_cells_)) / static_cast<float>(DenominatorOf(beat));
  // With 8 cells in 4/4 there are 2 per beat: 480 / 2 = 240 ticks, or 160 as triplets. The
  // straight grid is never coarser than one beat; the triplet grid may be, as 2 cells give 640.
  if (!is_triplets_) return static_cast<int>(beat_ticks / std::max(1.0f, cells));
  return static_cast<int>(beat_ticks / cells * 2.0f / 3.0f);
}

int Work::GetBeatTick(const std::shared_ptr<Beat>& beat) const {
  // An unlisted signature has index -1 and is treated as the first, giving tick 0.
  return BeatTickAt(std::max(0, GetBeatIndex(beat)));
}

// Adds up the full bars between neighbouring signatures: 4/4 at bar 0 and 3/4 at bar 4 put the
// second at 4 * 1920 = 7680.
int Work::BeatTickAt(int index) const {
  int tick = 0;
  for (int k = 1; k <= index && k < BeatSize(); ++k) {
    tick += BarTicksOf(beats_[k - 1]) * (beats_[k]->bar_index() - beats_[k - 1]->bar_index());
  }
  return tick;
}

int Work::GetBarIndexByTick(int tick) const {
  for (int i = BeatSize() - 1; i >= 0; --i) {
    const int start = BeatTickAt(i);
    // In that example tick 9600 lies 1920 past the 3/4 start; divided by 1440 this gives 1, so bar
    // 5.
    if (start <= tick) return beats_[i]->bar_index() + (tick - start) / BarTicksOf(beats_[i]);
  }
  return 0;
}

int Work::GetTickByBarIndex(int bar_index) const {
  if (beats_.isEmpty()) return 0;
  int found = 0;
  for (int i = BeatSize() - 1; i >= 0; --i) {
    if (beats_[i]->bar_index() <= bar_index) {
      found = i;
      break;
    }
  }
  const std::shared_ptr<Beat>& beat = beats_[found];
  // A bar before the first signature is extrapolated backwards with that signature and gives a
  // negative tick.
  return BeatTickAt(found) + BeatTicksOf(beat) * (bar_index - beat->bar_index()) * beat->x();
}

}  // namespace cantiva
