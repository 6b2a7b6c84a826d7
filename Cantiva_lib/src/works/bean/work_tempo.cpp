// The song-level operations on the tempo map: each forwards to the Work's TempoMap.
#include "works/bean/work.h"

namespace cantiva {

// Tempos are keyed by tick, as are marks, while time signatures and keys are keyed by bar. A
// changed time signature can therefore shift the tick of a later key but not that of a tempo or
// mark.
bool Work::AddTempo(int pos, float tempo) { return tempo_map_.AddTempo(pos, tempo); }
bool Work::AddTempo(const std::shared_ptr<Tempo>& tempo) { return tempo_map_.AddTempo(tempo); }
int Work::AddTempos(const QList<std::shared_ptr<Tempo>>& tempos) {
  return tempo_map_.AddTempos(tempos);
}
bool Work::ContainTempo(const std::shared_ptr<const Tempo>& tempo) const {
  return tempo_map_.ContainTempo(tempo);
}
// Tempo::set_pos changes an entry's sort key without moving the entry in its list.
// sorted_list::LastAtOrBefore scans from the end and relies on ascending keys, so sort again after
// moving an entry.
void Work::SortTempo() { tempo_map_.SortTempo(); }
bool Work::RemoveTempo(int index) { return tempo_map_.RemoveTempo(index); }
bool Work::ModifyTempo(int index, float tempo) { return tempo_map_.ModifyTempo(index, tempo); }
void Work::ClearTempo() { tempo_map_.ClearTempo(); }
int Work::TempoSize() const { return tempo_map_.TempoSize(); }
std::shared_ptr<Tempo> Work::GetTempoByIndex(int index) {
  return tempo_map_.GetTempoByIndex(index);
}
// On a const Work the entry comes back as a pointer to const, so its setters cannot be called
// through it. The other const getters here do the same.
std::shared_ptr<const Tempo> Work::GetTempoByIndex(int index) const {
  return tempo_map_.GetTempoByIndex(index);
}
std::shared_ptr<Tempo> Work::GetTempoByTick(int tick) { return tempo_map_.GetTempoByTick(tick); }
std::shared_ptr<const Tempo> Work::GetTempoByTick(int tick) const {
  return tempo_map_.GetTempoByTick(tick);
}
// Needed after tempo edits, because Tempo::set_tempo refreshes only the coefficient and not the
// start times of later tempos. At 120 BPM a quarter of 480 ticks takes half a second, so a change
// at tick 1920 has time 2; slowing the first tempo to 60 BPM must move that time to 4.
void Work::ResetTempoTime() { tempo_map_.ResetTempoTime(); }
// Takes an int tick, so a 64-bit sum would be narrowed on the way in. CheckNote and AutoInsertBr
// add positions in 64 bits and call the TempoMap directly instead.
double Work::TickToSeconds(int tick) const { return tempo_map_.TickToSeconds(tick); }
int Work::SecondsToTick(double seconds) const { return tempo_map_.SecondsToTick(seconds); }

// The first argument is a bar index, not a tick. Beat raises an x or y below 1 to 1.
bool Work::AddBeat(int bar_index, int x, int y) { return tempo_map_.AddBeat(bar_index, x, y); }
bool Work::AddBeat(const std::shared_ptr<Beat>& beat) { return tempo_map_.AddBeat(beat); }
bool Work::ContainsBeat(const std::shared_ptr<const Beat>& beat) const {
  return tempo_map_.ContainsBeat(beat);
}
void Work::SortBeat() { tempo_map_.SortBeat(); }
// Gives the caller no result, unlike RemoveTempo and RemoveMark.
void Work::RemoveBeat(int index) { tempo_map_.RemoveBeat(index); }
void Work::RemoveBeat(const std::shared_ptr<Beat>& beat) { tempo_map_.RemoveBeat(beat); }
void Work::ModifyBeat(int index, int x, int y) { tempo_map_.ModifyBeat(index, x, y); }
void Work::ClearBeat() { tempo_map_.ClearBeat(); }
int Work::BeatSize() const { return tempo_map_.BeatSize(); }
std::shared_ptr<Beat> Work::GetBeatByIndex(int index) { return tempo_map_.GetBeatByIndex(index); }
std::shared_ptr<const Beat> Work::GetBeatByIndex(int index) const {
  return tempo_map_.GetBeatByIndex(index);
}
int Work::GetBeatIndex(const std::shared_ptr<const Beat>& beat) const {
  return tempo_map_.GetBeatIndex(beat);
}
// Time signatures store bars, so a tick cannot be compared with their key directly. The current
// duration_ of the song is passed along on each call.
std::shared_ptr<Beat> Work::GetBeatByTick(int tick) {
  return tempo_map_.GetBeatByTick(tick, duration_);
}
std::shared_ptr<const Beat> Work::GetBeatByTick(int tick) const {
  return tempo_map_.GetBeatByTick(tick, duration_);
}
// A static function of TempoMap: it works from the beat passed in and does not reach this song's
// lists. The same holds for GetPerBarTicks.
int Work::GetPerBeatTicks(const std::shared_ptr<const Beat>& beat) const {
  return TempoMap::GetPerBeatTicks(beat);
}
int Work::GetPerBarTicks(const std::shared_ptr<const Beat>& beat) const {
  return TempoMap::GetPerBarTicks(beat);
}
int Work::GetBeatTick(const std::shared_ptr<const Beat>& beat) const {
  return tempo_map_.GetBeatTick(beat);
}
int Work::GetBarIndexByTick(int tick) const { return tempo_map_.GetBarIndexByTick(tick); }
int Work::GetTickByBarIndex(int bar_index) const { return tempo_map_.GetTickByBarIndex(bar_index); }

// The grid settings piano_cells_ and is_triplets_ belong to the Work and not to the TempoMap, so
// they are handed over here; the same beat can give another cell size once they change.
int Work::GetCellTicks(const std::shared_ptr<const Beat>& beat) const {
  return TempoMap::GetCellTicks(beat, piano_cells_, is_triplets_);
}

bool Work::AddTone(int bar_index, const QString& tone) {
  return tempo_map_.AddTone(bar_index, tone);
}
bool Work::AddTone(const std::shared_ptr<Tone>& tone) { return tempo_map_.AddTone(tone); }
bool Work::ContainTone(const std::shared_ptr<const Tone>& tone) const {
  return tempo_map_.ContainTone(tone);
}
void Work::SortTone() { tempo_map_.SortTone(); }
void Work::RemoveTone(int index) { tempo_map_.RemoveTone(index); }
// Does not run ComputeNoteRapPitch, which derives the notes' rap pitches from the key in force at
// their position.
void Work::ModifyTone(int index, const QString& tone) { tempo_map_.ModifyTone(index, tone); }
void Work::ClearTone() { tempo_map_.ClearTone(); }
int Work::ToneSize() const { return tempo_map_.ToneSize(); }
std::shared_ptr<Tone> Work::GetToneByIndex(int index) { return tempo_map_.GetToneByIndex(index); }
std::shared_ptr<const Tone> Work::GetToneByIndex(int index) const {
  return tempo_map_.GetToneByIndex(index);
}
// The result may be null; ComputeNoteRapPitchToNote tests for that and falls back to the default
// rap pitch.
std::shared_ptr<Tone> Work::GetToneByTick(int tick) { return tempo_map_.GetToneByTick(tick); }
std::shared_ptr<const Tone> Work::GetToneByTick(int tick) const {
  return tempo_map_.GetToneByTick(tick);
}

bool Work::AddMark(int pos, const QString& mark) { return tempo_map_.AddMark(pos, mark); }
bool Work::AddMark(const std::shared_ptr<SongMark>& mark) { return tempo_map_.AddMark(mark); }
bool Work::ContainMark(const std::shared_ptr<const SongMark>& mark) const {
  return tempo_map_.ContainMark(mark);
}
void Work::SortMarks() { tempo_map_.SortMarks(); }
bool Work::RemoveMark(int index) { return tempo_map_.RemoveMark(index); }
bool Work::ModifyMark(int index, const QString& mark) { return tempo_map_.ModifyMark(index, mark); }
void Work::ClearMarks() { tempo_map_.ClearMarks(); }
int Work::MarkSize() const { return tempo_map_.MarkSize(); }
std::shared_ptr<SongMark> Work::GetMarkByIndex(int index) {
  return tempo_map_.GetMarkByIndex(index);
}
std::shared_ptr<const SongMark> Work::GetMarkByIndex(int index) const {
  return tempo_map_.GetMarkByIndex(index);
}
std::shared_ptr<SongMark> Work::GetMarkByTick(int tick) { return tempo_map_.GetMarkByTick(tick); }
std::shared_ptr<const SongMark> Work::GetMarkByTick(int tick) const {
  return tempo_map_.GetMarkByTick(tick);
}

}  // namespace cantiva
