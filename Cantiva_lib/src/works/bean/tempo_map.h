#pragma once

#include <QList>
#include <QString>
#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>

#include "works/bean/time_base.h"
#include "works/bean/work_structure.h"

namespace cantiva {

// The song's timeline as a value: the tempo, time-signature, key and mark lists, the tempo
// map built from the tempos (ticks to seconds and back) and the bar arithmetic built on the
// time signatures.
//
// Copying a TempoMap copies every entry, so a copy shares nothing with the song it was taken
// from: a thread other than the user-interface thread works on a copy taken there and never
// reads the lists the editor changes. Moving keeps the entries.
//
// The lists hold shared pointers; an entry added as a record stays shared with the caller,
// so the song lanes may change it in place (and then re-run the sort or ResetTempoTime).
//
// Tick arithmetic is done in 64 bits and saturates to the int range where a result is
// stored as an int, so values read from files never overflow.
class TempoMap {
 public:
  TempoMap() = default;
  TempoMap(const TempoMap& other);
  TempoMap& operator=(const TempoMap& other);
  TempoMap(TempoMap&&) noexcept = default;
  TempoMap& operator=(TempoMap&&) noexcept = default;

  // ---- Tempo list and conversions -----------------------------------------------------
  // False when the tick already has one, or when the tempo is not a positive number of beats
  // per minute. Sorts and recomputes the tempo times.
  bool AddTempo(int pos, float tempo);
  bool AddTempo(const std::shared_ptr<Tempo>& tempo);
  // Adds each tempo as AddTempo would, in order (the first at a tick wins, unusable ones are
  // left out), but sorts and recomputes the times once: a file with many tempos costs one
  // re-timing, not one per tempo. Returns how many were added.
  int AddTempos(const QList<std::shared_ptr<Tempo>>& tempos);
  bool ContainTempo(const std::shared_ptr<const Tempo>& tempo) const;
  // Sorts without recomputing the times.
  void SortTempo();
  bool RemoveTempo(int index);
  // False for an invalid index or a tempo that is not a positive number.
  bool ModifyTempo(int index, float tempo);
  void ClearTempo();
  int TempoSize() const;
  // Entries read through a const map are const; only the map's owner writes them.
  std::shared_ptr<const Tempo> GetTempoByIndex(int index) const;
  std::shared_ptr<Tempo> GetTempoByIndex(int index);
  // The last tempo at or before `tick`, or null.
  std::shared_ptr<const Tempo> GetTempoByTick(int64_t tick) const;
  std::shared_ptr<Tempo> GetTempoByTick(int64_t tick);
  // Sorts the tempos and recomputes every tempo's time.
  void ResetTempoTime();
  // Before tick 0 the first tempo's speed extends backwards; without tempos the song runs at
  // 120 BPM.
  double TickToSeconds(int64_t tick) const;
  // Rounds half away from zero; truncates toward zero for negative seconds; saturates at the
  // ends of the int range.
  int SecondsToTick(double seconds) const;

  // Converts a run of non-decreasing times, as SecondsToTick does, by walking the tempo list
  // forward instead of searching it for every time. It reads the map it was made from,
  // which must outlive it and stay unchanged while it is used.
  class TickCursor {
   public:
    explicit TickCursor(const TempoMap& map);
    int SecondsToTick(double seconds) {
      // Most times fall in the tempo segment of the time before.
      if (InSegment(seconds)) {
        return RoundedTick(segment_pos_, (seconds - segment_time_) * segment_ticks_per_second_);
      }
      return Seek(seconds);
    }

    // Converts the frame times first + i * step for i in [0, count), as SecondsToTick does, and
    // hands each tick, clamped to [lowest, highest], to visit(i, tick) in frame order. The
    // ticks are converted a block of frames at a time. `step` must be positive and `lowest` at
    // most `highest`.
    template <typename Visit>
    void ForEachFrameTick(double first, double step, int count, int lowest, int highest,
                          Visit&& visit) {
      std::array<int, kFrameBlock> ticks;
      for (int from = 0; from < count; from += kFrameBlock) {
        const int frames = std::min(kFrameBlock, count - from);
        FrameTicks(first, step, from, frames, lowest, highest, ticks.data());
        for (int k = 0; k < frames; ++k) visit(from + k, ticks[k]);
      }
    }

    // The ticks of frames from .. from + count - 1, as ForEachFrameTick hands them over, into
    // ticks[0 .. count). The frames of one tempo segment are converted as a run with no
    // segment test and no branch per frame, which lets the compiler vectorise the run.
    void FrameTicks(double first, double step, int from, int count, int lowest, int highest,
                    int* ticks);

   private:
    // Frames converted per call of FrameTicks by ForEachFrameTick: small enough for the ticks
    // to stay in the first-level cache until they are visited.
    static constexpr int kFrameBlock = 512;

    bool InSegment(double seconds) const {
      return seconds >= segment_start_ && seconds < segment_end_;
    }
    // The first frame after `from` (whose time lies in the current segment) whose time
    // first + i * step is at or past the segment's end, or `count`.
    int SegmentRunEnd(double first, double step, int from, int count) const;
    // Walks forward to the segment of `seconds` and converts it; anything else (negative
    // times, an empty list, tempo times that do not rise with the list, a step back before
    // the current segment) takes the search.
    int Seek(double seconds);
    // Makes tempo `index` the current segment.
    void Enter(int index);

    const TempoMap& map_;
    // Whether the tempo times rise with the list, which walking forward relies on.
    bool ordered_ = true;
    int index_ = 0;
    // Times in [segment_start_, segment_end_) convert from the current tempo's start tick,
    // start time and ticks per second. An empty range while there is no segment to walk.
    double segment_start_ = 1.0;
    double segment_end_ = 0.0;
    int segment_pos_ = 0;
    double segment_time_ = 0.0;
    double segment_ticks_per_second_ = 0.0;
  };

  // ---- Time-signature list and bar arithmetic -----------------------------------------
  // False for a bar that already has one, or a numerator or denominator below 1.
  bool AddBeat(int bar_index, int x, int y);
  bool AddBeat(const std::shared_ptr<Beat>& beat);
  bool ContainsBeat(const std::shared_ptr<const Beat>& beat) const;
  void SortBeat();
  void RemoveBeat(int index);
  // Removes the first entry holding that object (no re-sort); nothing when absent.
  void RemoveBeat(const std::shared_ptr<Beat>& beat);
  // Ignored for an invalid index or a numerator or denominator below 1.
  void ModifyBeat(int index, int x, int y);
  void ClearBeat();
  int BeatSize() const;
  std::shared_ptr<const Beat> GetBeatByIndex(int index) const;
  std::shared_ptr<Beat> GetBeatByIndex(int index);
  int GetBeatIndex(const std::shared_ptr<const Beat>& beat) const;
  // The time signature in force at `tick`; a tick at or after `song_duration` gives the last.
  std::shared_ptr<const Beat> GetBeatByTick(int tick, int song_duration) const;
  std::shared_ptr<Beat> GetBeatByTick(int tick, int song_duration);
  // Ticks of one beat and one bar (at least 1 each, at most the largest int); a null time
  // signature counts as 4/4.
  static int GetPerBeatTicks(const std::shared_ptr<const Beat>& beat);
  static int GetPerBarTicks(const std::shared_ptr<const Beat>& beat);
  // Snap grid step in ticks for `piano_cells` cells per whole note (counted as at least 1),
  // in thirds of it with `triplets`.
  static int GetCellTicks(const std::shared_ptr<const Beat>& beat, int piano_cells, bool triplets);
  // Start tick of that time signature (the first starts at 0).
  int GetBeatTick(const std::shared_ptr<const Beat>& beat) const;
  // 0 before the first time signature and without time signatures.
  int GetBarIndexByTick(int64_t tick) const;
  // 0 without time signatures.
  int GetTickByBarIndex(int bar_index) const;

  // ---- Key list -----------------------------------------------------------------------
  bool AddTone(int bar_index, const QString& tone);
  bool AddTone(const std::shared_ptr<Tone>& tone);
  bool ContainTone(const std::shared_ptr<const Tone>& tone) const;
  void SortTone();
  void RemoveTone(int index);
  void ModifyTone(int index, const QString& tone);
  void ClearTone();
  int ToneSize() const;
  std::shared_ptr<const Tone> GetToneByIndex(int index) const;
  std::shared_ptr<Tone> GetToneByIndex(int index);
  // The last key at or before the bar of `tick`, or null.
  std::shared_ptr<const Tone> GetToneByTick(int64_t tick) const;
  std::shared_ptr<Tone> GetToneByTick(int64_t tick);

  // ---- Mark list ----------------------------------------------------------------------
  bool AddMark(int pos, const QString& mark);
  bool AddMark(const std::shared_ptr<SongMark>& mark);
  bool ContainMark(const std::shared_ptr<const SongMark>& mark) const;
  void SortMarks();
  bool RemoveMark(int index);
  bool ModifyMark(int index, const QString& mark);
  void ClearMarks();
  int MarkSize() const;
  std::shared_ptr<const SongMark> GetMarkByIndex(int index) const;
  std::shared_ptr<SongMark> GetMarkByIndex(int index);
  std::shared_ptr<const SongMark> GetMarkByTick(int tick) const;
  std::shared_ptr<SongMark> GetMarkByTick(int tick);

 private:
  // Index of the time signature in force at `tick` (GetBeatByTick).
  int BeatIndexAtTick(int tick, int song_duration) const;
  // Ticks per second of the first tempo (of 120 BPM without tempos).
  double FirstTicksPerSecond() const;
  int64_t BeatTickAt(int index) const;
  // SecondsToTick from |tempo| on, for a time at or after the song start.
  static int TickAfter(const Tempo& tempo, double seconds);

  QList<std::shared_ptr<Tempo>> tempos_;
  QList<std::shared_ptr<Tone>> tones_;
  QList<std::shared_ptr<Beat>> beats_;
  QList<std::shared_ptr<SongMark>> marks_;
};

}  // namespace cantiva
