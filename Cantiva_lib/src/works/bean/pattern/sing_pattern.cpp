/*
 * Keeps a sung pattern's notes, the length of its curves and the rendering bookkeeping. Notes are
 * matched by object, not by content, and the removal, membership and OwnNote calls taking a single
 * note all rest on NoteIndex. Tick lookups share FindNoteAt, which scans in list order, so
 * SortNotes has to follow edits that disturb the positions. The curves hold one value more than
 * the duration, which the constructors and set_real_dur both keep up.
 */
#include "works/bean/pattern/sing_pattern.h"

#include <glog/logging.h>

#include <QDebug>
#include <QRegularExpression>
#include <algorithm>

namespace cantiva {

SingPattern::SingPattern(int real_pos, int real_dur)
    : SingPattern(QString(), real_pos, real_dur, 0, real_dur) {}

// Ticks 0 to real_dur both have a value, hence the extra one: a duration of 480 needs 481.
SingPattern::SingPattern(const QString& name, int real_pos, int real_dur, int play_pos,
                         int play_dur)
    : SingPattern(name, real_pos, real_dur, play_pos, play_dur,
                  std::make_shared<CurveContainer>(real_dur + 1)) {}

SingPattern::SingPattern(const QString& name, int real_pos, int real_dur, int play_pos,
                         int play_dur, std::shared_ptr<CurveContainer> curves)
    : Pattern(name, real_pos, real_dur, play_pos, play_dur), curves_(std::move(curves)) {}

SingPattern::SingPattern(int real_pos, int real_dur, std::shared_ptr<CurveContainer> curves)
    : Pattern(QString(), real_pos, real_dur, 0, real_dur), curves_(std::move(curves)) {}

std::shared_ptr<Pattern> SingPattern::Clone() const {
  // The copy gets its own container at once but starts with range 0, 0; the base-class fields
  // follow through CopyPatternFields. Going through set_real_dur instead would resize the curves
  // just copied.
  auto copy = std::make_shared<SingPattern>(0, 0, std::make_shared<CurveContainer>(curves_));
  copy->CopyPatternFields(*this);
  copy->singer_id_ = singer_id_;
  copy->notes_.reserve(notes_.size());
  // Both pools are sized by the note count, room for one note and one vibrato per source note.
  SharedBlockPool<Note> note_block(notes_.size());
  SharedBlockPool<Vibrato> vibrato_block(notes_.size());
  // Notes are cloned, not shared, so editing the copy leaves this pattern's notes alone. A note of
  // this pattern is therefore not found by NoteIndex on the copy.
  for (const auto& note : notes_) copy->notes_.append(note->Clone(note_block, vibrato_block));
  copy->fragments_info_ = fragments_info_;
  copy->view_port_ = view_port_;
  copy->rap_type_ = rap_type_;
  copy->sing_method_id_ = sing_method_id_;
  return copy;
}

void SingPattern::set_real_dur(int real_dur) {
  LOG(INFO) << "set_real_dur"
            << ", dur " << real_dur;
  // Read before the base setter runs, since the fill below needs the previous length.
  const int old_dur = this->real_dur();
  Pattern::set_real_dur(real_dur);
  curves_->Resize(real_dur + 1);
  // Ticks added at the end are unedited, not 0.
  for (int type = 0; type < kCurveTypeCount; ++type) {
    QList<float>& curve = curves_->Curve(type);
    // Growing from 480 to 482 fills indices 481 and 482; shrinking leaves the loop with nothing to
    // do. The lower bound keeps the index valid if the old duration was negative.
    for (int i = std::max(0, old_dur + 1); i <= real_dur; ++i) curve[i] = -1.0f;
  }
}

void SingPattern::set_singer_id(const QString& singer_id) {
  singer_id_ = singer_id;
  set_dirty(true);
}

void SingPattern::set_view_port(int left_tick, int right_tick, double low_key, double high_key) {
  view_port_ = ViewPort{left_tick, right_tick, low_key, high_key};
}

void SingPattern::AddNote(const std::shared_ptr<Note>& note) {
  set_dirty(true);
  notes_.append(note);
}

void SingPattern::InsertNote(int index, const std::shared_ptr<Note>& note) {
  set_dirty(true);
  // QList::insert needs an index within 0 .. size. With three notes, -1 becomes 0 and 9 becomes 3,
  // which appends.
  notes_.insert(std::clamp(index, 0, NoteCount()), note);
}

void SingPattern::RemoveNote(const std::shared_ptr<const Note>& note) {
  set_dirty(true);
  const int index = NoteIndex(note);
  if (index >= 0) notes_.removeAt(index);
}

std::shared_ptr<Note> SingPattern::RemoveNote(int index) {
  set_dirty(true);
  if (index < 0 || index >= NoteCount()) return nullptr;
  return notes_.takeAt(index);
}

// The set holds bare addresses and owns nothing; the caller keeps them meaningful until the call
// returns.
void SingPattern::RemoveNotes(const QSet<const Note*>& notes) {
  set_dirty(true);
  notes_.removeIf(
      [&notes](const std::shared_ptr<Note>& note) { return notes.contains(note.get()); });
}

int SingPattern::NoteIndex(const std::shared_ptr<const Note>& note) const {
  return static_cast<int>(notes().indexOf(note));
}

bool SingPattern::ContainNote(const std::shared_ptr<const Note>& note) const {
  return NoteIndex(note) >= 0;
}

// QList::value yields a null pointer for an index outside the list, so the -1 of a failed
// NoteIndex can be passed straight in.
std::shared_ptr<const Note> SingPattern::GetNote(int index) const { return notes_.value(index); }

std::shared_ptr<Note> SingPattern::GetNote(int index) { return notes_.value(index); }

// Recovers write access by finding the object in this pattern's own list, so no const cast is
// needed and a foreign note gives null.
std::shared_ptr<Note> SingPattern::OwnNote(const std::shared_ptr<const Note>& note) {
  return GetNote(NoteIndex(note));
}

int SingPattern::NoteCount() const { return static_cast<int>(notes_.size()); }

bool SingPattern::IsEmpty() const { return notes_.isEmpty(); }

std::shared_ptr<const Note> SingPattern::NoteAtTick(int tick) const {
  return NoteAtTickWithMargin(tick, 0);
}

std::shared_ptr<Note> SingPattern::NoteAtTick(int tick) { return NoteAtTickWithMargin(tick, 0); }

// Returns the address of the list entry so that the const and writable overloads can each make
// their own kind of pointer from it. The address holds only until the list changes, so callers
// copy the entry at once. Where two notes touch, at 0 to 480 and 480 to 960, tick 480 gives
// whichever is listed first.
const std::shared_ptr<Note>* SingPattern::FindNoteAt(int tick, int margin) const {
  for (const auto& note : notes_) {
    if (note->pos() - margin <= tick && tick <= note->pos() + note->dur() + margin) return &note;
  }
  return nullptr;
}

std::shared_ptr<const Note> SingPattern::NoteAtTickWithMargin(int tick, int margin) const {
  const std::shared_ptr<Note>* note = FindNoteAt(tick, margin);
  return note ? *note : nullptr;
}

std::shared_ptr<Note> SingPattern::NoteAtTickWithMargin(int tick, int margin) {
  const std::shared_ptr<Note>* note = FindNoteAt(tick, margin);
  return note ? *note : nullptr;
}

void SingPattern::SortNotes() {
  std::sort(notes_.begin(), notes_.end(),
            [](const auto& a, const auto& b) { return a->pos() < b->pos(); });
}

QString SingPattern::GetLyrics(int first, bool space_latin) const {
  static const QRegularExpression kEndsInLatin(QStringLiteral("[a-zA-Z]+$"));
  QString lyrics;
  // A negative `first` starts at note 0; one past the end skips the loop and gives an empty
  // string.
  for (int i = std::max(0, first); i < NoteCount(); ++i) {
    const QString& lyric = notes_[i]->lyric();
    lyrics += lyric;
    // Only the lyric's ending counts, and the last note gets its space too: "la", "me" becomes "la
    // me ", while "la1" gets none.
    if (space_latin && kEndsInLatin.match(lyric).hasMatch()) lyrics += QLatin1Char(' ');
  }
  return lyrics;
}

void SingPattern::ResetFragmentsInfo() const { fragments_info_.clear(); }

void SingPattern::PushFragmentInfo(uint64_t key, double start_time, double end_time,
                                   bool success) const {
  // QMap::insert replaces an existing entry, so reporting a key again overwrites its times and
  // result.
  fragments_info_.insert(key, FragmentInfo{start_time, end_time, success});
}

void SingPattern::SetFragmentInfoSuccess(uint64_t key) const {
  const auto it = fragments_info_.find(key);
  // A key that is not in the map, for example after ResetFragmentsInfo, is ignored instead of
  // creating an entry without times.
  if (it != fragments_info_.end()) it->success = true;
}

void SingPattern::PrintFI() const {
  for (const FragmentInfo& info : fragments_info_) {
    qDebug() << "Fra信息：" << info.start_time << "，" << info.end_time << "，"
             << (info.success ? "true" : "false");
  }
}

void SingPattern::Dump() const {
  LOG(INFO) << "Real range (" << real_pos() << ", " << real_dur() << ")";
  LOG(INFO) << "Play range (" << play_pos() << ", " << play_dur() << ")";
  for (const auto& note : notes_) note->Dump();
}

}  // namespace cantiva
