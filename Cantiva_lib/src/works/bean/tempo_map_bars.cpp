// The time-signature list of the tempo map and the bar arithmetic built on it.
#include <QDebug>
#include <algorithm>

#include "works/bean/tempo_map.h"
#include "works/bean/time_base.h"
#include "works/bean/work_sorted_list.h"

namespace cantiva {

namespace {

// A missing time signature counts as 4/4.
constexpr int kDefaultBeatParts = 4;

// Ticks of one beat with denominator `y` (at least 1 tick, whatever the denominator).
int64_t BeatTicks(int y) {
  // Testing y first keeps y / 4 from being zero as a divisor. Denominator 8 gives 480 / (8 / 4) =
  // 240 ticks, denominator 2 gives (4 / 2) * 480 = 960.
  const int ticks = y > 3 ? kTicksPerQuarter / (y / 4) : (4 / y) * kTicksPerQuarter;
  // Very large denominators divide down to 0: for 4096 it is 480 / 1024 = 0, raised to 1 here.
  // GetBarIndexByTick divides by the bar length, so a beat must not be 0 ticks long.
  return std::max(1, ticks);
}

int NumeratorOf(const std::shared_ptr<const Beat>& beat) {
  return beat ? beat->x() : kDefaultBeatParts;
}
int DenominatorOf(const std::shared_ptr<const Beat>& beat) {
  return beat ? beat->y() : kDefaultBeatParts;
}

int64_t BeatTicksOf(const std::shared_ptr<const Beat>& beat) {
  return BeatTicks(DenominatorOf(beat));
}

// At most 1920 x (2^31 - 1) ticks.
int64_t BarTicksOf(const std::shared_ptr<const Beat>& beat) {
  return BeatTicksOf(beat) * NumeratorOf(beat);
}

}  // namespace

bool TempoMap::AddBeat(int bar_index, int x, int y) {
  // A numerator of 0 would make a bar of 0 ticks, which GetBarIndexByTick would then divide by.
  if (x < 1 || y < 1) return false;
  return AddBeat(std::make_shared<Beat>(bar_index, x, y));
}

bool TempoMap::AddBeat(const std::shared_ptr<Beat>& beat) {
  return sorted_list::AddUnique(beats_, beat);
}

bool TempoMap::ContainsBeat(const std::shared_ptr<const Beat>& beat) const {
  return beat && sorted_list::ContainsKey(beats_, beat->bar_index());
}

void TempoMap::SortBeat() { sorted_list::Sort(beats_); }

void TempoMap::RemoveBeat(int index) {
  if (sorted_list::RemoveAt(beats_, index, "remove beat invalid index: ")) SortBeat();
}

void TempoMap::RemoveBeat(const std::shared_ptr<Beat>& beat) {
  const int index = GetBeatIndex(beat);
  if (index >= 0) beats_.removeAt(index);
}

void TempoMap::ModifyBeat(int index, int x, int y) {
  if (!sorted_list::IsValidIndex(beats_, index) || x < 1 || y < 1) {
    sorted_list::LogInvalidIndex("modify beat invalid argument: ", index);
    return;
  }
  // The bar index stays as it was, so the list needs no new sort. Start ticks are not stored but
  // summed by BeatTickAt on each call, so later signatures move by themselves.
  beats_[index]->set_x(x);
  beats_[index]->set_y(y);
}

void TempoMap::ClearBeat() { beats_.clear(); }

int TempoMap::BeatSize() const { return static_cast<int>(beats_.size()); }

std::shared_ptr<const Beat> TempoMap::GetBeatByIndex(int index) const {
  return sorted_list::EntryAt(beats_, index, "get beat invalid index: ");
}

std::shared_ptr<Beat> TempoMap::GetBeatByIndex(int index) {
  return sorted_list::EntryAt(beats_, index, "get beat invalid index: ");
}

int TempoMap::GetBeatIndex(const std::shared_ptr<const Beat>& beat) const {
  // Compares pointers, not contents: another Beat object with the same values is not found and
  // gives -1.
  return static_cast<int>(beats_.indexOf(beat));
}

int TempoMap::BeatIndexAtTick(int tick, int song_duration) const {
  if (tick <= 0) return 0;
  // With an empty list this is -1, while a tick of 0 or less gives index 0 even then.
  if (tick >= song_duration) return BeatSize() - 1;
  // Walks back from the last signature, so the first start at or before the tick is the one in
  // force. With 4/4 at bar 0 and 3/4 at bar 2 the starts are 0 and 3840: tick 4000 gives index 1,
  // tick 3000 gives 0.
  for (int i = BeatSize() - 1; i >= 0; --i) {
    if (BeatTickAt(i) <= tick) return i;
  }
  return 0;
}

std::shared_ptr<const Beat> TempoMap::GetBeatByTick(int tick, int song_duration) const {
  return GetBeatByIndex(BeatIndexAtTick(tick, song_duration));
}

std::shared_ptr<Beat> TempoMap::GetBeatByTick(int tick, int song_duration) {
  return GetBeatByIndex(BeatIndexAtTick(tick, song_duration));
}

int TempoMap::GetPerBeatTicks(const std::shared_ptr<const Beat>& beat) {
  return static_cast<int>(BeatTicksOf(beat));
}

int TempoMap::GetPerBarTicks(const std::shared_ptr<const Beat>& beat) {
  return ClampToInt(BarTicksOf(beat));
}

int TempoMap::GetCellTicks(const std::shared_ptr<const Beat>& beat, int piano_cells,
                           bool triplets) {
  const float beat_ticks = static_cast<float>(BeatTicksOf(beat));
  // Fewer than one cell per whole note would divide by zero; count it as one.
  const float cells =
      static_cast<float>(std::max(1, piano_cells)) / static_cast<float>(DenominatorOf(beat));
  // A cell is never longer than a beat here. In 4/4, 16 cells per whole note are 4 per beat, so
  // 480 / 4 = 120 ticks; 2 cells would be 0.5 per beat, raised to 1, giving 480.
  if (!triplets) return static_cast<int>(beat_ticks / std::max(1.0f, cells));
  // A triplet cell lasts two thirds of the plain one, 480 / 4 * 2 / 3 = 80 ticks for 16 cells in
  // 4/4, and is not limited to one beat.
  return static_cast<int>(beat_ticks / cells * 2.0f / 3.0f);
}

int TempoMap::GetBeatTick(const std::shared_ptr<const Beat>& beat) const {
  // A beat that is not in the list has index -1, which becomes 0 and so gives tick 0.
  return ClampToInt(BeatTickAt(std::max(0, GetBeatIndex(beat))));
}

// Bar lengths of up to 2^42 ticks times bar counts of up to 2^32 leave 64 bits, so the sum
// saturates; callers clamp it to the int range anyway.
int64_t TempoMap::BeatTickAt(int index) const {
  int64_t tick = 0;
  // Entry 0 starts at tick 0 whatever its bar index; each later entry adds the bars between it and
  // its predecessor, at the predecessor's length. 4/4 at bar 0, 3/4 at bar 2 and 4/4 at bar 5 put
  // the last at 2 * 1920 + 3 * 1440 = 8160.
  for (int k = 1; k <= index && k < BeatSize(); ++k) {
    // Widened before subtracting, as the difference of two ints may not fit an int.
    const int64_t bars = int64_t{beats_[k]->bar_index()} - beats_[k - 1]->bar_index();
    tick = SaturatingAdd(tick, SaturatingMul(BarTicksOf(beats_[k - 1]), bars));
  }
  return tick;
}

int TempoMap::GetBarIndexByTick(int64_t tick) const {
  for (int i = BeatSize() - 1; i >= 0; --i) {
    const int64_t start = BeatTickAt(i);
    if (start <= tick) {
      // Whole bars since the signature began; the rest of the division is dropped. If 3/4 starts
      // at bar 2, tick 3840, then tick 7000 gives 3160 / 1440 = 2 bars, so bar 4.
      const int64_t bars = SaturatingSub(tick, start) / BarTicksOf(beats_[i]);
      return ClampToInt(SaturatingAdd(beats_[i]->bar_index(), bars));
    }
  }
  return 0;
}

int TempoMap::GetTickByBarIndex(int bar_index) const {
  if (beats_.isEmpty()) return 0;
  // A bar before the first signature falls back to entry 0 and counts backwards from it: with 4/4
  // first set at bar 2, bar 1 gives 1920 * -1 = -1920.
  int found = 0;
  for (int i = BeatSize() - 1; i >= 0; --i) {
    if (beats_[i]->bar_index() <= bar_index) {
      found = i;
      break;
    }
  }
  const std::shared_ptr<Beat>& beat = beats_[found];
  const int64_t bars = int64_t{bar_index} - beat->bar_index();
  return ClampToInt(SaturatingAdd(BeatTickAt(found), SaturatingMul(BarTicksOf(beat), bars)));
}

}  // namespace cantiva
