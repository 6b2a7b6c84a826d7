/*
 * Keeps the song's keys and marks in two lists that share the sorted-list helpers but use
 * different sort keys: a key belongs to a bar, a mark to a tick. Finding the key at a tick
 * therefore goes through the time signatures first, while marks are searched by tick directly. The
 * lists must be in order for these searches.
 */
#include <QDebug>

#include "works/bean/work.h"
#include "works/bean/work_sorted_list.h"

namespace cantiva {

bool Work::AddTone(int bar_index, const QString& tone) {
  return AddTone(std::make_shared<Tone>(bar_index, tone));
}

bool Work::AddTone(const std::shared_ptr<Tone>& tone) {
  return sorted_list::AddUnique(tones_, tone);
}

// Tests the bar alone: a different Tone object with another key name in the same bar also counts
// as contained.
bool Work::ContainTone(const std::shared_ptr<Tone>& tone) const {
  return tone && sorted_list::ContainsKey(tones_, tone->bar_index());
}

void Work::SortTone() { sorted_list::Sort(tones_); }

void Work::RemoveTone(int index) {
  if (sorted_list::RemoveAt(tones_, index, "remove tone invalid index: ")) SortTone();
}

void Work::ModifyTone(int index, const QString& tone) {
  if (!sorted_list::IsValidIndex(tones_, index)) {
    sorted_list::LogInvalidIndex("modify tone invalid argument: ", index);
    return;
  }
  // Changes the name and leaves the bar alone, so the order of the list still holds.
  tones_[index]->set_tone(tone);
}

void Work::ClearTone() { tones_.clear(); }

int Work::ToneSize() const { return static_cast<int>(tones_.size()); }

std::shared_ptr<Tone> Work::GetToneByIndex(int index) const {
  return sorted_list::EntryAt(tones_, index, "get tone invalid index: ");
}

std::shared_ptr<Tone> Work::GetToneByTick(int tick) const {
  // In 4/4 from bar 0, tick 2000 falls in bar 1, so a key starting at bar 1 already applies.
  // Editing a time signature can change the answer.
  return sorted_list::LastAtOrBefore(tones_, GetBarIndexByTick(tick));
}

bool Work::AddMark(int pos, const QString& mark) {
  return AddMark(std::make_shared<SongMark>(pos, mark));
}

bool Work::AddMark(const std::shared_ptr<SongMark>& mark) {
  return sorted_list::AddUnique(marks_, mark);
}

bool Work::ContainMark(const std::shared_ptr<SongMark>& mark) const {
  return mark && sorted_list::ContainsKey(marks_, mark->pos());
}

void Work::SortMarks() { sorted_list::Sort(marks_); }

bool Work::RemoveMark(int index) {
  if (!sorted_list::RemoveAt(marks_, index, "remove mark invalid index: ")) return false;
  SortMarks();
  return true;
}

bool Work::ModifyMark(int index, const QString& mark) {
  if (!sorted_list::IsValidIndex(marks_, index)) {
    qDebug() << "kInvalid argument";
    return false;
  }
  marks_[index]->set_mark(mark);
  SortMarks();
  return true;
}

void Work::ClearMarks() { marks_.clear(); }

int Work::MarkSize() const { return static_cast<int>(marks_.size()); }

std::shared_ptr<SongMark> Work::GetMarkByIndex(int index) const {
  return sorted_list::EntryAt(marks_, index, "get mark invalid index: ");
}

std::shared_ptr<SongMark> Work::GetMarkByTick(int tick) const {
  return sorted_list::LastAtOrBefore(marks_, tick);
}

}  // namespace cantiva
