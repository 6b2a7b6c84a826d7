/*
 * Performs the edits of the open song and reports each as a SongChange. An edit fetches the
 * current song, finds the song's own object for the read-only one the caller names, writes to it,
 * brings dependent data such as note order and rap pitch up to date, and hands the change to
 * Report. Report marks the session unsaved, except during a preview, and emits Changed at once or
 * holds the change until the outermost gesture ends. If the song or the object is not found,
 * nothing is written or reported. The last few public edits write without any report.
 */
#include "view/edit/session/song_edits.h"

#include <QHash>
#include <QSet>
#include <algorithm>
#include <limits>
#include <utility>

#include "models/work/user_work_center.h"
#include "view/edit/session/song_session.h"
#include "works/bean/tempo_retime.h"
#include "works/bean/work.h"

namespace cantiva {

namespace {

using What = SongChange::What;

// Leaves the stretch at its defaults, 0 to kSongEnd. The builders below start from this and narrow
// it.
SongChange WholeSong(What what) {
  SongChange change;
  change.what = what;
  return change;
}

SongChange OfTrack(What what, const Track& track) {
  SongChange change = WholeSong(what);
  change.tracks = {track.track_id()};
  return change;
}

// Covers the pattern's full extent, not just the part that plays. It reads the pattern as it
// stands, so call it after the write; an edit that moves the pattern must add the old extent
// itself.
SongChange OfPattern(What what, const Pattern& pattern) {
  SongChange change = WholeSong(what);
  change.tracks = {pattern.pattern_id().track_id};
  change.patterns = {pattern.pattern_id()};
  change.start_tick = pattern.real_pos();
  change.end_tick = pattern.real_pos() + pattern.real_dur();
  return change;
}

// Note positions count from the pattern's start: a note at 480 lasting 240 in a pattern at 1920 is
// reported as 2400 to 2640.
SongChange OfNote(What what, const Pattern& pattern, const Note& note) {
  SongChange change = OfPattern(what, pattern);
  change.notes = {note.id()};
  change.start_tick = pattern.real_pos() + note.pos();
  change.end_tick = change.start_tick + note.dur();
  return change;
}

// The notes one write touches and the stretch of the pattern (pattern ticks) they cover.
class NoteSpan {
 public:
  // The bounds are passed separately from the note, because a moved note has to cover its old
  // place as well as its new one.
  void Add(const Note& note, int from, int to) {
    ids_.append(note.id());
    from_ = std::min(from_, from);
    to_ = std::max(to_, to);
  }

  // Needs at least one Add before it. The starting bounds are the extreme int values, and adding
  // the pattern's position to them could overflow, so callers return early when they have no
  // notes.
  SongChange Change(const Pattern& pattern) const {
    SongChange change = OfPattern(What::kNotes, pattern);
    change.notes = ids_;
    change.start_tick = pattern.real_pos() + from_;
    change.end_tick = pattern.real_pos() + to_;
    return change;
  }

 private:
  QList<int64_t> ids_;
  int from_ = std::numeric_limits<int>::max();
  int to_ = std::numeric_limits<int>::min();
};

// `first` and `count` are pattern ticks; a count of 0 gives an empty stretch at `first`.
SongChange OfCurves(const SingPattern& pattern, QList<CurveType> curves, int first, int count) {
  SongChange change = OfPattern(What::kCurve, pattern);
  change.start_tick = pattern.real_pos() + first;
  change.end_tick = change.start_tick + count;
  change.curves = std::move(curves);
  return change;
}

// The linear search suits the short lists of tracks and curves. For note and pattern ids the two
// plain overloads below are chosen over this template.
template <typename T>
void AppendMissing(QList<T>& into, const QList<T>& from) {
  for (const T& value : from) {
    if (!into.contains(value)) into.append(value);
  }
}

// Note ids come by the thousand from an edit of many notes: looked up in a set, not the list.
void AppendMissing(QList<int64_t>& into, const QList<int64_t>& from) {
  if (from.isEmpty()) return;
  // The set only answers whether an id is known; the list keeps the order of first appearance.
  // Each new id enters both, so a repeat within `from` is dropped too.
  QSet<int64_t> known(into.begin(), into.end());
  for (const int64_t id : from) {
    if (!known.contains(id)) {
      known.insert(id);
      into.append(id);
    }
  }
}

// A pattern is one entry however its engine ids changed during the gesture; the latest ids
// are kept.
void AppendMissing(QList<PatternID>& into, const QList<PatternID>& from) {
  for (const PatternID& id : from) {
    const auto same = std::find_if(into.begin(), into.end(), [&](const PatternID& known) {
      return known.pattern_ptr_id == id.pattern_ptr_id;
    });
    if (same == into.end()) {
      into.append(id);
    } else {
      *same = id;
    }
  }
}

// The song's own track or pattern with the identity of `child`, for writing; null without a
// song or when the song holds none of that kind.
template <class T>
std::shared_ptr<T> SongTrack(const std::shared_ptr<Work>& work,
                             const std::shared_ptr<const T>& child) {
  // Accepting a null song lets callers pass EditableWork's result straight in and test only the
  // track they get back.
  if (!work || !child) return nullptr;
  return std::dynamic_pointer_cast<T>(work->GetTrack(child->track_id()));
}

template <class T>
std::shared_ptr<T> SongPattern(const std::shared_ptr<Work>& work,
                               const std::shared_ptr<const T>& child) {
  if (!work || !child) return nullptr;
  return std::dynamic_pointer_cast<T>(work->GetPattern(child->pattern_id()));
}

// The pattern's own notes that are the notes `names` hands out (name_of(entry) for each entry),
// in the order named, each beside its entry; the names that are none of the pattern's notes are
// left out. One walk over the pattern, whatever the number of names.
template <class Entry, class NameOf>
QList<std::pair<std::shared_ptr<Note>, const Entry*>> OwnNotes(SingPattern& pattern,
                                                               const QList<Entry>& names,
                                                               NameOf name_of) {
  // One name, the common edit of one note, needs no table.
  if (names.size() == 1) {
    // `names` must outlive the result here and below, since the result points at its entries.
    std::shared_ptr<Note> note = pattern.OwnNote(name_of(names.front()));
    if (!note) return {};
    return {{std::move(note), &names.front()}};
  }
  // Maps each named note to its place in `names`. If a note is named twice the later place
  // replaces the earlier, so it is returned once, beside its last entry.
  QHash<const Note*, qsizetype> wanted;
  wanted.reserve(names.size());
  for (qsizetype i = 0; i < names.size(); ++i) wanted.insert(name_of(names.at(i)).get(), i);
  // One slot per name brings the notes, met in pattern order, back into the order named. For names
  // c, a, x and a pattern holding a, b, c the slots become c, a, null, and the result is c, a.
  QList<std::shared_ptr<Note>> found(names.size());
  for (const std::shared_ptr<Note>& note : pattern.notes()) {
    const auto it = wanted.constFind(note.get());
    if (it != wanted.cend()) found[*it] = note;
  }
  QList<std::pair<std::shared_ptr<Note>, const Entry*>> own;
  own.reserve(names.size());
  for (qsizetype i = 0; i < names.size(); ++i) {
    if (found.at(i)) own.append({found.at(i), &names.at(i)});
  }
  return own;
}

// The song's own sung pattern holding the note object `note` and that note, for writing; nulls
// when the song holds no such note.
std::pair<std::shared_ptr<SingPattern>, std::shared_ptr<Note>> SongNote(
    const std::shared_ptr<Work>& work, const std::shared_ptr<const Note>& note) {
  if (!work || !note) return {};
  // Goes through the singing patterns one by one, so an edit that knows its pattern should name it
  // and use OwnNote instead. The unchecked cast relies on GetAllSingPattern returning only
  // SingPattern objects.
  for (const auto& pattern : work->GetAllSingPattern()) {
    const auto singing = std::static_pointer_cast<SingPattern>(pattern);
    if (std::shared_ptr<Note> own = singing->OwnNote(note)) return {singing, std::move(own)};
  }
  return {};
}

// Adds one write of a gesture to what the gesture has gathered so far.
void Gather(SongChange& gathered, const SongChange& write) {
  AppendMissing(gathered.tracks, write.tracks);
  AppendMissing(gathered.patterns, write.patterns);
  AppendMissing(gathered.notes, write.notes);
  AppendMissing(gathered.curves, write.curves);
  // The stretch includes any gap between writes: 0 to 480 and 960 to 1440 become 0 to 1440. A
  // listener that needs the exact parts reads `writes`.
  gathered.start_tick = std::min(gathered.start_tick, write.start_tick);
  gathered.end_tick = std::max(gathered.end_tick, write.end_tick);
  gathered.writes.push_back(write);
}

}  // namespace

// Gestures nest by count, so an edit that opens its own gesture can run inside a larger one
// without splitting its report.
SongEdits::Gesture::Gesture(SongEdits& edits) : edits_(edits) { ++edits_.gesture_depth_; }

// Ending in the destructor closes the gesture on an early return as well.
SongEdits::Gesture::~Gesture() { edits_.EndGesture(); }

// The gesture_ member makes a preview a gesture too, so its writes reach listeners as one change.
SongEdits::Preview::Preview(SongEdits& edits) : edits_(edits), gesture_(edits) {
  ++edits_.preview_depth_;
}

// This body runs before the gesture_ member is destroyed, so the preview is over by the time the
// gathered change is emitted. A listener that edits the song in response then marks it unsaved as
// usual.
SongEdits::Preview::~Preview() { --edits_.preview_depth_; }

SongEdits::SongEdits(SongSession* session) : QObject(session), session_(session) {
  // Registering the type lets Changed be delivered through queued connections, which store a copy
  // of the argument.
  qRegisterMetaType<SongChange>();
}

// Asked for afresh by each edit instead of being kept, so a write goes to the song that is current
// at that moment. The result may be null, and callers must check.
std::shared_ptr<Work> SongEdits::EditableWork() {
  return UserWorkCenter::instance()->EditableCurWork(SongWriteKey());
}

// The list passed in replaces the tempos completely. It must not be a reference to the song's own
// list, because the song is cleared before the list is read; the same holds for beats, tones and
// marks below.
void SongEdits::SetTempos(const QList<std::shared_ptr<Tempo>>& tempos) {
  const std::shared_ptr<Work> work = EditableWork();
  if (!work) return;
  work->ClearTempo();
  // Copies, so the song shares no entry with the caller; one re-timing for all of them.
  QList<std::shared_ptr<Tempo>> copies;
  copies.reserve(tempos.size());
  for (const auto& tempo : tempos)
    copies.append(std::make_shared<Tempo>(tempo->pos(), tempo->tempo()));
  work->AddTempos(copies);
  // Works from the finished tempo map, so it has to follow AddTempos.
  RetimePatternsForTempo(*work);
  work->MarkAllNotes();
  Report(WholeSong(What::kTempos));
}

void SongEdits::SetBeats(const QList<std::shared_ptr<Beat>>& beats) {
  const std::shared_ptr<Work> work = EditableWork();
  if (!work) return;
  work->ClearBeat();
  for (const auto& beat : beats) work->AddBeat(beat->bar_index(), beat->x(), beat->y());
  Report(WholeSong(What::kBeats));
}

void SongEdits::SetTones(const QList<std::shared_ptr<Tone>>& tones) {
  const std::shared_ptr<Work> work = EditableWork();
  if (!work) return;
  work->ClearTone();
  for (const auto& tone : tones) work->AddTone(tone->bar_index(), tone->tone());
  // Rap pitch is derived data, so it is computed again only once all the new tones are in, and the
  // rap patterns are marked dirty after that.
  work->ComputeNoteRapPitch();
  work->MarkRapPatternToDirty();
  Report(WholeSong(What::kTones));
}

void SongEdits::SetMarks(const QList<std::shared_ptr<SongMark>>& marks) {
  const std::shared_ptr<Work> work = EditableWork();
  if (!work) return;
  work->ClearMarks();
  for (const auto& mark : marks) work->AddMark(mark->pos(), mark->mark());
  Report(WholeSong(What::kMarks));
}

void SongEdits::InsertTrack(int index, const std::shared_ptr<Track>& track) {
  const std::shared_ptr<Work> work = EditableWork();
  if (!work || !track) return;
  work->InsertTrack(index, track);
  // A track can arrive with patterns already in it, whose rap pitch has to be worked out within
  // this song. Tracks that do not sing are left out.
  if (const auto singing = std::dynamic_pointer_cast<SingTrack>(track)) {
    for (const auto& pattern : singing->patterns()) {
      work->ComputeNoteRapPitchToPattern(std::dynamic_pointer_cast<SingPattern>(pattern), false);
    }
  }
  SongChange change = OfTrack(What::kTrackAdded, *track);
  change.track = track;
  Report(change);
}

// Hands back the song's own track, which a caller can keep and later give to InsertTrack to
// restore it. Null means that the song did not hold it and nothing was reported.
std::shared_ptr<Track> SongEdits::RemoveTrack(const std::shared_ptr<const Track>& removed) {
  const std::shared_ptr<Work> work = EditableWork();
  const std::shared_ptr<Track> track = SongTrack(work, removed);
  if (!track) return nullptr;
  work->RemoveTrack(track);
  SongChange change = OfTrack(What::kTrackRemoved, *track);
  change.track = track;
  Report(change);
  return track;
}

// `to` counts in the list after the track has been taken out: moving from 0 to 2 in A, B, C, D
// gives B, C, A, D.
void SongEdits::MoveTrack(int from, int to) {
  const std::shared_ptr<Work> work = EditableWork();
  if (!work) return;
  const std::shared_ptr<Track> track = work->RemoveTrack(from);
  if (!track) return;
  work->InsertTrack(to, track);
  Report(OfTrack(What::kTrackMoved, *track));
}

// The target serves only as a name; the write goes to the track the song finds under that
// identity. The other track setters follow the same pattern, and writing an unchanged value is
// still reported.
void SongEdits::SetTrackVolume(const std::shared_ptr<const Track>& target, float volume) {
  const std::shared_ptr<Work> work = EditableWork();
  const std::shared_ptr<Track> track = SongTrack(work, target);
  if (!track) return;
  track->set_volume(volume);
  Report(OfTrack(What::kTrackVolume, *track));
}

void SongEdits::SetTrackPan(const std::shared_ptr<const Track>& target, float pan) {
  const std::shared_ptr<Work> work = EditableWork();
  const std::shared_ptr<Track> track = SongTrack(work, target);
  if (!track) return;
  track->set_pan(pan);
  Report(OfTrack(What::kTrackPan, *track));
}

void SongEdits::SetTrackMute(const std::shared_ptr<const Track>& target, bool mute) {
  const std::shared_ptr<Work> work = EditableWork();
  const std::shared_ptr<Track> track = SongTrack(work, target);
  if (!track) return;
  track->set_mute(mute);
  Report(OfTrack(What::kTrackMute, *track));
}

void SongEdits::SetTrackSolo(const std::shared_ptr<const Track>& target, bool solo) {
  const std::shared_ptr<Work> work = EditableWork();
  const std::shared_ptr<Track> track = SongTrack(work, target);
  if (!track) return;
  track->set_solo(solo);
  Report(OfTrack(What::kTrackSolo, *track));
}

void SongEdits::SetTrackReverb(const std::shared_ptr<const SingTrack>& target, bool open, int type,
                               float db) {
  const std::shared_ptr<Work> work = EditableWork();
  const std::shared_ptr<SingTrack> track = SongTrack(work, target);
  if (!track) return;
  // Has to be compared before the next line overwrites the old state, or the switch would never
  // seem to have flipped.
  const bool switched = track->reverb_is_open() != open;
  track->set_reverb_open(open);
  track->set_reverb_type(type);
  track->set_reverb_db(db);
  Report(OfTrack(switched ? What::kTrackReverbSwitch : What::kTrackReverb, *track));
}

void SongEdits::SetTrackSinger(const std::shared_ptr<const SingTrack>& target,
                               const QString& singer_id) {
  const std::shared_ptr<Work> work = EditableWork();
  const std::shared_ptr<SingTrack> track = SongTrack(work, target);
  if (!track) return;
  track->set_singer_id(singer_id);
  SongChange change = OfTrack(What::kTrackSinger, *track);
  // A singer change affects what the track's patterns sound like, so they are all listed. The
  // stretch stays the whole song.
  for (const auto& pattern : track->patterns()) change.patterns.append(pattern->pattern_id());
  Report(change);
}

void SongEdits::SetTrackColor(const std::shared_ptr<const Track>& target, const QString& color) {
  const std::shared_ptr<Work> work = EditableWork();
  const std::shared_ptr<Track> track = SongTrack(work, target);
  if (!track) return;
  track->set_color(color);
  Report(OfTrack(What::kTrackColor, *track));
}

void SongEdits::SetTrackName(const std::shared_ptr<const Track>& target, const QString& name) {
  const std::shared_ptr<Work> work = EditableWork();
  const std::shared_ptr<Track> track = SongTrack(work, target);
  if (!track) return;
  track->set_name(name);
  Report(OfTrack(What::kTrackName, *track));
}

void SongEdits::AddPattern(const std::shared_ptr<const PatternTrack>& target,
                           const std::shared_ptr<Pattern>& pattern) {
  const std::shared_ptr<Work> work = EditableWork();
  if (!work || !pattern) return;
  const std::shared_ptr<PatternTrack> track = SongTrack(work, target);
  if (!track) return;
  track->AddPattern(pattern);
  // A pattern that returns after an undo may have been handled before, so it is marked dirty each
  // time it is added.
  pattern->set_dirty(true);
  SongChange change = OfPattern(What::kPatternAdded, *pattern);
  change.pattern = pattern;
  Report(change);
}

std::shared_ptr<Pattern> SongEdits::RemovePattern(const std::shared_ptr<const PatternTrack>& target,
                                                  const std::shared_ptr<const Pattern>& removed) {
  const std::shared_ptr<Work> work = EditableWork();
  const std::shared_ptr<PatternTrack> track = SongTrack(work, target);
  const std::shared_ptr<Pattern> pattern = SongPattern(work, removed);
  // Both lookups must succeed before anything is taken out, so a failed call leaves the song as it
  // was.
  if (!track || !pattern) return nullptr;
  track->RemovePattern(pattern);
  SongChange change = OfPattern(What::kPatternRemoved, *pattern);
  change.pattern = pattern;
  Report(change);
  return pattern;
}

void SongEdits::SetPatternGeometry(const std::shared_ptr<const Pattern>& target, int real_pos,
                                   int real_dur, int play_pos, int play_dur) {
  const std::shared_ptr<Work> work = EditableWork();
  const std::shared_ptr<Pattern> pattern = SongPattern(work, target);
  if (!pattern) return;
  // The old extent is kept because the setters below overwrite it. A pattern moved from 0 to 960
  // over to 1920 to 2880 is reported as 0 to 2880, so listeners refresh the place it left as well.
  const int old_start = pattern->real_pos();
  const int old_end = old_start + pattern->real_dur();
  pattern->set_real_pos(real_pos);
  pattern->set_real_dur(real_dur);
  pattern->set_play_pos(play_pos);
  pattern->set_play_dur(play_dur);
  if (const auto singing = std::dynamic_pointer_cast<SingPattern>(pattern)) {
    work->ComputeNoteRapPitchToPattern(singing, false);
  }
  SongChange change = OfPattern(What::kPatternGeometry, *pattern);
  change.start_tick = std::min(change.start_tick, old_start);
  change.end_tick = std::max(change.end_tick, old_end);
  Report(change);
}

void SongEdits::SetPatternName(const std::shared_ptr<const Pattern>& target, const QString& name) {
  const std::shared_ptr<Work> work = EditableWork();
  const std::shared_ptr<Pattern> pattern = SongPattern(work, target);
  if (!pattern) return;
  pattern->set_name(name);
  Report(OfPattern(What::kPatternName, *pattern));
}

void SongEdits::SetPatternMute(const std::shared_ptr<const Pattern>& target, bool mute) {
  const std::shared_ptr<Work> work = EditableWork();
  const std::shared_ptr<Pattern> pattern = SongPattern(work, target);
  if (!pattern) return;
  pattern->set_mute(mute);
  Report(OfPattern(What::kPatternMute, *pattern));
}

void SongEdits::SetClipPitch(const std::shared_ptr<const AudioPattern>& target, float pitch) {
  const std::shared_ptr<Work> work = EditableWork();
  // The lookup casts to the target's type, so an identity that belongs to a singing pattern gives
  // null and the call does nothing.
  const std::shared_ptr<AudioPattern> clip = SongPattern(work, target);
  if (!clip) return;
  clip->set_pitch(pitch);
  Report(OfPattern(What::kPatternPitch, *clip));
}

void SongEdits::SetRapType(const std::shared_ptr<const SingPattern>& target, int rap_type) {
  const std::shared_ptr<Work> work = EditableWork();
  const std::shared_ptr<SingPattern> pattern = SongPattern(work, target);
  if (!pattern) return;
  pattern->set_rap_type(rap_type);
  pattern->set_dirty(true);
  Report(OfPattern(What::kPatternRapType, *pattern));
}

void SongEdits::SetSingingMethod(const std::shared_ptr<const SingPattern>& target,
                                 const QString& method_id) {
  const std::shared_ptr<Work> work = EditableWork();
  const std::shared_ptr<SingPattern> pattern = SongPattern(work, target);
  if (!pattern) return;
  pattern->set_sing_method_id(method_id);
  // Both the user's pitch and the server pitch curve are cleared with the method. Setting the
  // former method again does not bring them back, so a caller that wants to undo must save them
  // first. AdoptSingingMethod changes the method without clearing.
  pattern->ClearUserPitch();
  work->ClearServerPitchCurve(pattern->pattern_id());
  pattern->set_dirty(true);
  Report(OfPattern(What::kPatternSingingMethod, *pattern));
}

void SongEdits::AddNote(const std::shared_ptr<const SingPattern>& pattern,
                        const std::shared_ptr<Note>& note) {
  // Goes through the list version, so one note and many follow the same steps.
  if (note) AddNotes(pattern, {note});
}

std::shared_ptr<Note> SongEdits::RemoveNote(const std::shared_ptr<const SingPattern>& pattern,
                                            const std::shared_ptr<const Note>& note) {
  if (!note) return nullptr;
  // value(0) gives null when the pattern does not hold the note and the returned list is empty.
  return RemoveNotes(pattern, {note}).value(0);
}

void SongEdits::SetNoteGeometry(const std::shared_ptr<const SingPattern>& pattern,
                                const std::shared_ptr<const Note>& note, int pos, int dur,
                                int pitch) {
  if (note) SetNotesGeometry(pattern, {{note, pos, dur, pitch}});
}

void SongEdits::AddNotes(const std::shared_ptr<const SingPattern>& target,
                         const QList<std::shared_ptr<Note>>& notes) {
  const std::shared_ptr<Work> work = EditableWork();
  if (!work || notes.isEmpty()) return;
  const std::shared_ptr<SingPattern> pattern = SongPattern(work, target);
  if (!pattern) return;
  NoteSpan span;
  for (const std::shared_ptr<Note>& note : notes) {
    // The pattern is lengthened before the note goes in, so the note never reaches past the
    // pattern's end. Entries of `notes` are dereferenced unchecked and must not be null.
    LengthenToNote(*pattern, note->pos() + note->dur());
    pattern->AddNote(note);
    span.Add(*note, note->pos(), note->pos() + note->dur());
  }
  // Sorting and marking wait until all the notes are in, so they run once for the whole list.
  ReorderNotes(*work, pattern, notes);
  Report(span.Change(*pattern));
}

QList<std::shared_ptr<Note>> SongEdits::RemoveNotes(
    const std::shared_ptr<const SingPattern>& target,
    const QList<std::shared_ptr<const Note>>& names) {
  const std::shared_ptr<Work> work = EditableWork();
  if (!work || names.isEmpty()) return {};
  const std::shared_ptr<SingPattern> pattern = SongPattern(work, target);
  if (!pattern) return {};
  NoteSpan span;
  // Holds bare pointers for a quick membership test; `notes` shares ownership and keeps the
  // objects alive after the pattern lets them go.
  QSet<const Note*> removed;
  QList<std::shared_ptr<Note>> notes;
  removed.reserve(names.size());
  notes.reserve(names.size());
  for (const auto& [note, name] : OwnNotes(*pattern, names, [](const auto& n) { return n; })) {
    removed.insert(note.get());
    span.Add(*note, note->pos(), note->pos() + note->dur());
    notes.append(note);
  }
  // None of the names belonged to the pattern, so there is nothing to remove, and the empty span
  // could not be reported.
  if (notes.isEmpty()) return {};
  pattern->RemoveNotes(removed);
  ReorderNotes(*work, pattern, notes);
  Report(span.Change(*pattern));
  return notes;
}

void SongEdits::SetNotesGeometry(const std::shared_ptr<const SingPattern>& target,
                                 const QList<NoteGeometry>& geometries) {
  const std::shared_ptr<Work> work = EditableWork();
  if (!work || geometries.isEmpty()) return;
  const std::shared_ptr<SingPattern> pattern = SongPattern(work, target);
  if (!pattern) return;
  NoteSpan span;
  QList<std::shared_ptr<Note>> notes;
  notes.reserve(geometries.size());
  for (const auto& [own, geometry] :
       OwnNotes(*pattern, geometries, [](const NoteGeometry& g) { return g.note; })) {
    Note& note = *own;
    // Taken before the setters run, while the note still has its old place. A note moved from 480
    // to 720 over to 960 to 1200 adds the span 480 to 1200.
    span.Add(note, std::min(note.pos(), geometry->pos),
             std::max(note.pos() + note.dur(), geometry->pos + geometry->dur));
    LengthenToNote(*pattern, geometry->pos + geometry->dur);
    note.set_pos(geometry->pos);
    note.set_dur(geometry->dur);
    note.set_pitch(geometry->pitch);
    notes.append(own);
  }
  if (notes.isEmpty()) return;
  pattern->set_dirty(true);
  ReorderNotes(*work, pattern, notes);
  Report(span.Change(*pattern));
}

// The common path for edits that leave a note's place and length alone, which is why it neither
// sorts the notes nor lengthens the pattern. The report follows the write, so listeners read the
// new values.
template <class Write>
void SongEdits::WriteNote(const std::shared_ptr<const SingPattern>& target,
                          const std::shared_ptr<const Note>& name, Write write) {
  const std::shared_ptr<SingPattern> pattern = SongPattern(EditableWork(), target);
  const std::shared_ptr<Note> note = pattern ? pattern->OwnNote(name) : nullptr;
  if (!note) return;
  write(*note);
  pattern->set_dirty(true);
  Report(OfNote(What::kNotes, *pattern, *note));
}

void SongEdits::SetNoteLyric(const std::shared_ptr<const SingPattern>& target,
                             const std::shared_ptr<const Note>& note, const QString& lyric,
                             const QString& pronouncing) {
  WriteNote(target, note, [&](Note& own) {
    own.set_lyric(lyric);
    own.set_pronouncing(pronouncing);
  });
}

void SongEdits::SetNoteConsonant(const std::shared_ptr<const SingPattern>& target,
                                 const std::shared_ptr<const Note>& note, int length) {
  WriteNote(target, note, [&](Note& own) { own.set_user_consonant_len(length); });
}

void SongEdits::SetNoteBreath(const std::shared_ptr<const SingPattern>& target,
                              const std::shared_ptr<const Note>& note, int length) {
  WriteNote(target, note, [&](Note& own) { own.set_user_sp_len(length); });
}

void SongEdits::SetNoteTone(const std::shared_ptr<const SingPattern>& target,
                            const std::shared_ptr<const Note>& note, int tone) {
  WriteNote(target, note, [&](Note& own) { own.set_tone(tone); });
}

void SongEdits::SetNoteRapControl(const std::shared_ptr<const SingPattern>& target,
                                  const std::shared_ptr<const Note>& note, float left,
                                  float right) {
  const auto write = [&](Note& own) {
    own.set_left_pitch(left);
    own.set_right_pitch(right);
  };
  // With a target the usual path applies. Without one the note is searched for across the singing
  // patterns, and the change names only the note, with the whole song as its stretch.
  if (target) {
    WriteNote(target, note, write);
    return;
  }
  const std::shared_ptr<Note> own = SongNote(EditableWork(), note).second;
  if (!own) return;
  write(*own);
  SongChange change = WholeSong(What::kNotes);
  change.notes = {own->id()};
  Report(change);
}

void SongEdits::SetNoteVibrato(const std::shared_ptr<const Note>& note,
                               const std::shared_ptr<const Vibrato>& vibrato) {
  // The caller names no pattern, so the search returns it with the note; it is needed for the
  // dirty mark and the report.
  const auto [pattern, own] = SongNote(EditableWork(), note);
  if (!own) return;
  // Copies into the note's own vibrato object, so the note does not take over the caller's
  // pointer.
  own->vibrato()->Copy(vibrato);
  pattern->set_dirty(true);
  Report(OfNote(What::kNotes, *pattern, *own));
}

void SongEdits::SetCurveValues(const std::shared_ptr<const SingPattern>& target, CurveType type,
                               int first, const QList<float>& values) {
  const std::shared_ptr<Work> work = EditableWork();
  const std::shared_ptr<SingPattern> pattern = SongPattern(work, target);
  if (!pattern) return;
  // One value per tick from `first`, in pattern ticks: three values from 480 write ticks 480, 481
  // and 482. An empty list writes nothing but is still reported, with an empty stretch.
  for (qsizetype offset = 0; offset < values.size(); ++offset) {
    pattern->SetCurveValue(type, first + static_cast<int>(offset), values.at(offset));
  }
  pattern->set_dirty(true);
  Report(OfCurves(*pattern, {type}, first, static_cast<int>(values.size())));
}

void SongEdits::SetCurves(const std::shared_ptr<const SingPattern>& target,
                          const std::shared_ptr<const CurveContainer>& curves, int first) {
  const std::shared_ptr<Work> work = EditableWork();
  if (!work || !curves) return;
  const std::shared_ptr<SingPattern> pattern = SongPattern(work, target);
  if (!pattern) return;
  // Set returns how much it wrote, and that count gives the length of the reported stretch.
  const int written = pattern->curves()->Set(curves, first);
  pattern->set_dirty(true);
  // All three curves are named whichever of them differ, so a listener that watches for volume
  // always reacts.
  Report(OfCurves(*pattern, {CurveType::kPitch, CurveType::kPower, CurveType::kVolume}, first,
                  written));
}

void SongEdits::SetMasterVolume(float volume) {
  const std::shared_ptr<Work> work = EditableWork();
  if (!work) return;
  work->master().set_volume(volume);
  Report(WholeSong(What::kMasterVolume));
}

void SongEdits::SetPianoCells(int cells) {
  const std::shared_ptr<Work> work = EditableWork();
  if (!work) return;
  work->set_piano_cells(cells);
  Report(WholeSong(What::kSnapGrid));
}

void SongEdits::SetSnap(bool snap) {
  const std::shared_ptr<Work> work = EditableWork();
  if (!work) return;
  work->set_is_adsorb(snap);
  Report(WholeSong(What::kSnap));
}

void SongEdits::SetTriplets(bool triplets) {
  const std::shared_ptr<Work> work = EditableWork();
  if (!work) return;
  work->set_triplets(triplets);
  Report(WholeSong(What::kTriplets));
}

void SongEdits::SetDuration(int duration) {
  const std::shared_ptr<Work> work = EditableWork();
  if (!work) return;
  work->set_duration(duration);
  Report(WholeSong(What::kDuration));
}

void SongEdits::SetLoopRegion(int start, int end) {
  const std::shared_ptr<Work> work = EditableWork();
  // Setting the same region again returns here, which keeps a repeated call from marking the song
  // unsaved or waking listeners. The loop switch and last-play setters do the same; the setters
  // above do not.
  if (!work || (work->loop_start() == start && work->loop_end() == end)) return;
  work->set_loop_start(start);
  work->set_loop_end(end);
  Report(WholeSong(What::kLoop));
}

void SongEdits::SetLoopOpen(bool open) {
  const std::shared_ptr<Work> work = EditableWork();
  if (!work || work->is_loop_open() == open) return;
  work->set_is_loop(open);
  Report(WholeSong(What::kLoop));
}

void SongEdits::SetLastPlay(bool last_play) {
  const std::shared_ptr<Work> work = EditableWork();
  if (!work || work->is_last_play() == last_play) return;
  work->set_is_last_play(last_play);
  Report(WholeSong(What::kLastPlay));
}

void SongEdits::Report(const SongChange& change) {
  // Done for each write as it happens, even inside a gesture, where only the signal is held back.
  if (preview_depth_ == 0) session_->MarkUnsaved();
  if (gesture_depth_ == 0) {
    emit Changed(change);
    return;
  }
  if (!gathered_) {
    gathered_ = change;
    // The first write is stored twice: its fields start the running totals, and a copy opens the
    // list of writes. Without that copy, listeners going through the list would miss it.
    gathered_->writes = {change};
    return;
  }
  Gather(*gathered_, change);
}

// An inner gesture, or one in which nothing was written, ends silently. For a single write the
// front entry is copied before the assignment, because assigning to `change` destroys the list
// that holds it.
void SongEdits::EndGesture() {
  if (--gesture_depth_ > 0 || !gathered_) return;
  SongChange change = std::move(*gathered_);
  // Cleared before the signal goes out, so a listener that edits the song or opens a gesture
  // starts from an empty state.
  gathered_.reset();
  // A gesture of one write is that write.
  if (change.writes.size() == 1) change = SongChange(change.writes.front());
  emit Changed(change);
}

// Changes only the method id: the pitch data stays, the pattern is not marked dirty, nothing is
// reported and the song does not become unsaved. SetSingingMethod is the one for a user's choice.
void SongEdits::AdoptSingingMethod(const std::shared_ptr<const SingPattern>& target,
                                   const QString& method_id) {
  if (const std::shared_ptr<SingPattern> pattern = SongPattern(EditableWork(), target)) {
    pattern->set_sing_method_id(method_id);
  }
}

// Stored in the pattern but not treated as an edit, so scrolling or zooming does not make the song
// unsaved.
void SongEdits::RememberViewPort(const std::shared_ptr<const SingPattern>& target,
                                 const ViewPort& view_port) {
  if (const std::shared_ptr<SingPattern> pattern = SongPattern(EditableWork(), target)) {
    pattern->set_view_port(view_port.left_tick, view_port.right_tick, view_port.low_key,
                           view_port.high_key);
  }
}

// Fills in values without going through Report, so Changed is not emitted; a view that shows them
// has to be refreshed by other means.
void SongEdits::TakeServiceNoteValues(const std::shared_ptr<const SingPattern>& target) {
  const std::shared_ptr<Work> work = EditableWork();
  const std::shared_ptr<SingPattern> pattern = SongPattern(work, target);
  if (!pattern) return;
  work->SetNoteConsonant(pattern);
  work->SetRapCtrlInfo(pattern);
}

// Silent as well: the song may change here without Changed being emitted or the session being
// marked unsaved.
void SongEdits::InsertAutomaticBreaths() {
  if (const std::shared_ptr<Work> work = EditableWork()) work->AutoInsertBr();
}

// Run after a batch of notes was added, removed or moved. Rap pitch is computed only for the notes
// given, while sorting and marking cover the whole pattern, with marking last so that it works on
// the sorted notes.
void SongEdits::ReorderNotes(Work& work, const std::shared_ptr<SingPattern>& pattern,
                             const QList<std::shared_ptr<Note>>& notes) const {
  for (const std::shared_ptr<Note>& note : notes) work.ComputeNoteRapPitchToNote(pattern, note);
  pattern->SortNotes();
  work.MarkNotes(pattern);
}

// `note_end` is in pattern ticks. The pattern only grows: with a length of 1920, an end at 2000
// makes it 2000, while an end at 1500 leaves it alone. The played part is not changed, and
// removing notes does not shorten the pattern again.
void SongEdits::LengthenToNote(SingPattern& pattern, int note_end) {
  if (note_end > pattern.real_dur()) pattern.set_real_dur(note_end);
}

}  // namespace cantiva
