/*
 * Sounds incoming keys and, during a recording, turns them into notes of the open pattern. A take
 * runs from prepare through start to stop. In between, a press creates a note with an item on the
 * scene, position changes lengthen it, and its release or the next press commits it. The commit
 * gathers the pattern's geometry change, the removal of overrun notes and the new note under one
 * undo command. One note at most is being recorded at a time, held in recording_item_ and
 * recording_note_ together.
 */
#include "view/piano/roll/midi_input_op.h"

#include <QPointer>
#include <QUndoCommand>

#include "models/module/track_module_service.h"
#include "view/canvas/current_work.h"
#include "view/edit/session/song_session.h"
#include "view/piano/roll/piano_state.h"
#include "view/piano/roll/sing_note_item.h"
#include "view/undo/command/note_changed_cmd.h"

namespace cantiva {

namespace {

constexpr int kLowestMidiKey = 0;
constexpr int kHighestMidiKey = 127;
// What a freshly recorded note sings until the user writes its lyric.
constexpr char16_t kRecordedLyric[] = u"啦";
constexpr char kRecordedPronunciation[] = "la";
// The on-screen keyboard and the transport sound a key on the piano preview with this id.
constexpr int kPreviewTrackId = -1;
// The rap style a pattern recorded onto a rap track starts with.
constexpr int kRecordedRapType = 1;

bool IsMidiKey(int key) { return key >= kLowestMidiKey && key <= kHighestMidiKey; }

}  // namespace

MidiInputOp::MidiInputOp(PianoState* state, QObject* parent) : QObject(parent), state_(state) {
  AudioControl* control = AudioControl::instance();
  connect(control, &AudioControl::MidiInput, this, &MidiInputOp::MidiInput);
  connect(control, &AudioControl::MidiRecordStatus, this, &MidiInputOp::OnRecordStatus);
  // The predicate stays registered with the audio control and may be called after the state is
  // gone; the guarded pointer then makes it answer false.
  QPointer<PianoState> guarded(state);
  control->RegisterPatternFunc([guarded] {
    if (!guarded || !guarded->HasPattern()) return false;
    AudioControl::instance()->set_midi_record_track(guarded->track());
    return true;
  });
}

// A note whose key is still held is discarded, not committed.
MidiInputOp::~MidiInputOp() { DropRecordingItem(); }

void MidiInputOp::MidiInput(int midi, bool is_on) {
  if (!IsMidiKey(midi)) return;
  AudioControl* control = AudioControl::instance();
  // Outside a recording a key only sounds on the preview track and leaves the pattern alone.
  if (!control->start_midi_input()) {
    if (is_on) {
      control->NoteOn(kPreviewTrackId, midi);
    } else {
      control->NoteOff(kPreviewTrackId, midi);
    }
    return;
  }
  // Before the pattern's start a new note would get a negative position, so keys are ignored
  // there.
  if (!state_->HasPattern() || control->cur_play_tick() < state_->pattern()->real_pos()) return;
  if (is_on) {
    MidiPress(midi);
  } else {
    MidiRelease(midi);
  }
}

void MidiInputOp::MidiPress(int pitch) {
  if (!state_->HasPattern() || state_->scene() == nullptr) return;
  // A press while another key is held ends that key's note first, since there is room for one
  // recording note.
  if (recording_item_ != nullptr) CommitNote();
  AudioControl* control = AudioControl::instance();
  current_key_ = pitch;
  control->NoteOn(state_->track()->audio_track_id(), pitch);
  const int play_tick = control->cur_play_tick();
  // The first key, not the start of recording, marks where the take begins to replace notes; those
  // that end before it are kept.
  if (first_press_pending_) {
    first_press_pending_ = false;
    take_start_tick_ = play_tick;
  }
  // Note positions count from the pattern's start: with the pattern at 1920 and the playhead at
  // 2400, the note gets position 480. Its length starts at 0 and grows in MidiMove.
  auto note = std::make_shared<Note>(play_tick - state_->pattern()->real_pos(), 0, pitch);
  note->set_lyric(QString::fromUtf16(kRecordedLyric));
  note->set_pronouncing(QString::fromLatin1(kRecordedPronunciation));
  recording_note_ = note;
  recording_item_ = new SingNoteItem(state_, note, nullptr);
  state_->scene()->addItem(recording_item_);
  recording_item_->setSelected(true);
  recording_item_->SyncGeometry();
}

void MidiInputOp::MidiMove() {
  if (!state_->HasPattern()) return;
  if (recording_item_ != nullptr) {
    const std::shared_ptr<Note>& note = recording_note_;
    // Computed anew from the playhead instead of adding up steps, so missed position changes do no
    // harm: playhead 2640, pattern 1920 and position 480 give 240.
    note->set_dur(AudioControl::instance()->cur_play_tick() - state_->pattern()->real_pos() -
                  note->pos());
    recording_item_->SyncGeometry();
  }
  // Runs with or without a held key, so the existing melody is followed through the pauses too.
  PlayBackTime();
}

void MidiInputOp::MidiRelease(int pitch) {
  // A take ended before any key was pressed has no current key: nothing to silence.
  if (!state_->track() || !IsMidiKey(pitch)) return;
  AudioControl::instance()->NoteOff(state_->track()->audio_track_id(), pitch);
  // Releasing a key that is no longer current must not end the note of the newer one: press C,
  // press D, release C, and D goes on recording.
  if (recording_item_ != nullptr && pitch == current_key_) CommitNote();
}

void MidiInputOp::DropRecordingItem() {
  if (recording_item_ == nullptr) return;
  if (recording_item_->scene() != nullptr) recording_item_->scene()->removeItem(recording_item_);
  delete recording_item_;
  recording_item_ = nullptr;
  recording_note_.reset();
}

void MidiInputOp::CommitNote() {
  if (recording_item_ == nullptr) return;
  // Taken out before DropRecordingItem, which resets recording_note_.
  std::shared_ptr<Note> note = std::move(recording_note_);
  DropRecordingItem();
  std::shared_ptr<const Work> work = canvas::CurrentWork();
  std::shared_ptr<const SingPattern> pattern = state_->pattern();
  if (!work || !pattern) return;
  const int start = note->pos() + pattern->real_pos();
  const int end = start + note->dur();
  const TempoMap& tempo = work->tempo_map();
  // Measured in seconds through the tempo map, so the limit is the same at any tempo. A note
  // released before any position change still has length 0 and is dropped here.
  if (tempo.TickToSeconds(end) - tempo.TickToSeconds(start) < kMinNoteSeconds) return;
  // Remembered so that later commits of the same take do not remove this note.
  take_notes_.append(note);

  auto* parent = new QUndoCommand(tr("录制音符"));
  // The parent is handed over before the note commands are added; a QUndoCommand redoes its
  // children in order, so what a receiver appends here runs ahead of them.
  emit TrackModuleService::instance()->SnChangePatternGeometryByMidiRecord(parent, pattern, start,
                                                                           end);
  if (start < 0 || start < pattern->real_pos()) note->set_pos(0);
  ReplaceNotesUnderTake(parent, AudioControl::instance()->cur_play_tick());
  auto* added = new NoteChangedCmd(state_, note, parent);
  added->SetBeforeExist(false);
  SongSession::instance()->Push(parent);
}

void MidiInputOp::ReplaceNotesUnderTake(QUndoCommand* parent, int play_tick) {
  const std::shared_ptr<const SingPattern> pattern = state_->pattern();
  const int engine_id = state_->track()->audio_track_id();
  for (const std::shared_ptr<const Note>& existing : pattern->notes()) {
    // Notes recorded in this take lie in the replaced range as well and have to survive.
    if (take_notes_.contains(existing)) continue;
    const int start = pattern->real_pos() + existing->pos();
    // Keeps notes that merely touch the range. With the take starting at 960 and the playhead at
    // 1920, a note over 480 to 960 or one starting at 1920 stays, while one over 900 to 1000 goes.
    if (start >= play_tick || start + existing->dur() <= take_start_tick_) continue;
    auto* removed = new NoteChangedCmd(state_, existing, parent);
    removed->SetBeforeExist(true);
    // Playback may be sounding the note at this moment, so its key is silenced along with the
    // removal.
    AudioControl::instance()->NoteOff(engine_id, existing->pitch());
  }
}

void MidiInputOp::PlayBackTime() {
  std::shared_ptr<const Work> work = canvas::CurrentWork();
  if (work) sounding_.PlayBackTime(*work, AudioControl::instance()->cur_play_tick());
}

void MidiInputOp::ClearNoteState() { sounding_.Clear(); }

void MidiInputOp::OnRecordStatus(AudioControl::MidiRecordType type) {
  switch (type) {
    case AudioControl::MidiRecordPrepare:
      RecordPrepare();
      break;
    case AudioControl::MidiRecordStart:
      RecordStart();
      break;
    case AudioControl::MidiRecordStop:
      RecordFinish();
      break;
    case AudioControl::MidiRecordKeyboard:
    case AudioControl::MidiRecordTick:
      break;
  }
}

void MidiInputOp::RecordStart() {
  AudioControl::instance()->ResetMidi();
  // After a prepare status the setup is already done; a start that arrives alone does it here.
  if (!recording_) RecordPrepare();
}

void MidiInputOp::RecordFinish() {
  AudioControl* control = AudioControl::instance();
  disconnect(move_connection_);
  // Commits a note still held at the stop. It has to come before take_notes_ is cleared, or the
  // commit would remove the take's own earlier notes.
  MidiRelease(current_key_);
  first_press_pending_ = false;
  recording_ = false;
  take_notes_.clear();
  ClearNoteState();
  control->ResetMidi();
}

void MidiInputOp::RecordPrepare() {
  first_press_pending_ = true;
  recording_ = true;
  take_notes_.clear();
  AudioControl* control = AudioControl::instance();
  auto track = std::dynamic_pointer_cast<const SingTrack>(control->midi_record_track());
  // A new pattern is made when none is open or the open one belongs to another track. If the
  // record track is null or no singing track, the roll stays as it is.
  if (track && (!state_->HasPattern() || state_->track() != track)) {
    auto pattern = std::make_shared<SingPattern>(control->cur_play_tick(), kRecordPatternTicks);
    if (track->is_rap_track()) pattern->set_rap_type(kRecordedRapType);
    emit TrackModuleService::instance()->SnCreatePatternByMidiRecord(track, pattern);
    state_->SwitchPattern(track, pattern);
  }
  // Preparing twice without a stop would otherwise leave two connections and run MidiMove twice
  // per position change.
  disconnect(move_connection_);
  move_connection_ = connect(control, &AudioControl::PosChanged, this, &MidiInputOp::MidiMove);
}

}  // namespace cantiva
