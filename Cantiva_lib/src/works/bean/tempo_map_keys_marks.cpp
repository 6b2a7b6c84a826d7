// The key and mark lists of the tempo map.
#include <QDebug>

#include "works/bean/tempo_map.h"
#include "works/bean/work_sorted_list.h"

namespace cantiva {

bool TempoMap::AddTone(int bar_index, const QString& tone) {
  return AddTone(std::make_shared<Tone>(bar_index, tone));
}

bool TempoMap::AddTone(const std::shared_ptr<Tone>& tone) {
  return sorted_list::AddUnique(tones_, tone);
}

bool TempoMap::ContainTone(const std::shared_ptr<const Tone>& tone) const {
  // Only the bar is looked up, so a different Tone object or another key text at the same bar
  // still counts as contained.
  return tone && sorted_list::ContainsKey(tones_, tone->bar_index());
}

void TempoMap::SortTone() { sorted_list::Sort(tones_); }

void TempoMap::RemoveTone(int index) {
  if (sorted_list::RemoveAt(tones_, index, "remove tone invalid index: ")) SortTone();
}

void TempoMap::ModifyTone(int index, const QString& tone) {
  if (!sorted_list::IsValidIndex(tones_, index)) {
    sorted_list::LogInvalidIndex("modify tone invalid argument: ", index);
    return;
  }
  // Only the text changes and the bar stays, so the order of the list holds without a sort.
  tones_[index]->set_tone(tone);
}

void TempoMap::ClearTone() { tones_.clear(); }

int TempoMap::ToneSize() const { return static_cast<int>(tones_.size()); }

std::shared_ptr<const Tone> TempoMap::GetToneByIndex(int index) const {
  return sorted_list::EntryAt(tones_, index, "get tone invalid index: ");
}

std::shared_ptr<Tone> TempoMap::GetToneByIndex(int index) {
  return sorted_list::EntryAt(tones_, index, "get tone invalid index: ");
}

std::shared_ptr<const Tone> TempoMap::GetToneByTick(int64_t tick) const {
  // Tones are placed by bar, so the tick first becomes a bar through the time signatures. In 4/4
  // throughout from bar 0, tick 4000 is 4000 / 1920 = bar 2, and the tone is looked up for that
  // bar. Editing a time signature can therefore change which tone a tick finds.
  return sorted_list::LastAtOrBefore(tones_, GetBarIndexByTick(tick));
}

std::shared_ptr<Tone> TempoMap::GetToneByTick(int64_t tick) {
  return sorted_list::LastAtOrBefore(tones_, GetBarIndexByTick(tick));
}

bool TempoMap::AddMark(int pos, const QString& mark) {
  return AddMark(std::make_shared<SongMark>(pos, mark));
}

bool TempoMap::AddMark(const std::shared_ptr<SongMark>& mark) {
  return sorted_list::AddUnique(marks_, mark);
}

bool TempoMap::ContainMark(const std::shared_ptr<const SongMark>& mark) const {
  // As with tones, the text plays no part: a mark at the same position is enough.
  return mark && sorted_list::ContainsKey(marks_, mark->pos());
}

void TempoMap::SortMarks() { sorted_list::Sort(marks_); }

bool TempoMap::RemoveMark(int index) {
  // The caller learns from the result whether anything was removed, which RemoveTone does not
  // report.
  if (!sorted_list::RemoveAt(marks_, index, "remove mark invalid index: ")) return false;
  SortMarks();
  return true;
}

bool TempoMap::ModifyMark(int index, const QString& mark) {
  if (!sorted_list::IsValidIndex(marks_, index)) {
    qDebug() << "kInvalid argument";
    return false;
  }
  // The position is left alone; to move a mark, remove it and add it again at the new place.
  marks_[index]->set_mark(mark);
  SortMarks();
  return true;
}

void TempoMap::ClearMarks() { marks_.clear(); }

int TempoMap::MarkSize() const { return static_cast<int>(marks_.size()); }

std::shared_ptr<const SongMark> TempoMap::GetMarkByIndex(int index) const {
  return sorted_list::EntryAt(marks_, index, "get mark invalid index: ");
}

std::shared_ptr<SongMark> TempoMap::GetMarkByIndex(int index) {
  return sorted_list::EntryAt(marks_, index, "get mark invalid index: ");
}

std::shared_ptr<const SongMark> TempoMap::GetMarkByTick(int tick) const {
  // Marks are looked up by the tick itself, with no conversion to a bar, so a change of time
  // signature does not affect which mark is found.
  return sorted_list::LastAtOrBefore(marks_, tick);
}

std::shared_ptr<SongMark> TempoMap::GetMarkByTick(int tick) {
  // Hands out the mutable mark. Changing its position through this pointer does not sort the list,
  // so SortMarks must follow.
  return sorted_list::LastAtOrBefore(marks_, tick);
}

}  // namespace cantiva
