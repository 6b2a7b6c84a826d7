#pragma once

#include <QList>
#include <QMetaObject>
#include <QObject>
#include <memory>

#include "view/edit/audio/audio_control.h"
#include "view/piano/keys/sounding_notes.h"
#include "works/bean/note/note.h"

class QUndoCommand;

namespace cantiva {

class PianoState;
class SingNoteItem;

// Turns keys from a MIDI device or the on-screen keyboard into sound and, while MIDI recording
// runs, into notes of the pattern open in the roll: each key press starts a note at the play
// position that grows with playback until the key is released, the notes it passes over are
// replaced, and each recorded note is one undoable step. During a take the melody already in
// the song sounds as the playhead passes it.
//
// Keys outside the MIDI range 0 .. 127 (a device's stray bytes, the on-screen keyboard's "no
// key") are dropped: they neither sound nor become notes.
//
// User-interface thread only; device keys arrive queued from the MIDI thread.
class MidiInputOp : public QObject {
  Q_OBJECT

 public:
  // Seconds a recorded note must last to be kept.
  static constexpr double kMinNoteSeconds = 0.06;
  // Length of a pattern made for a take that has none to record into.
  static constexpr int kRecordPatternTicks = 21120;

  // Listens to the transport's keys and record statuses, and registers the roll's pattern
  // predicate: while a pattern is open, its track is the record track.
  MidiInputOp(PianoState* state, QObject* parent);
  ~MidiInputOp() override;

 public slots:
  void MidiInput(int midi, bool is_on);
  void MidiPress(int pitch);
  void MidiRelease(int pitch);
  void MidiMove();
  void CommitNote();
  void RecordPrepare();
  void RecordStart();
  void RecordFinish();
  void PlayBackTime();
  void ClearNoteState();

 private:
  void OnRecordStatus(AudioControl::MidiRecordType type);
  // Appends to |parent| the removal of every earlier note the take has passed over.
  void ReplaceNotesUnderTake(QUndoCommand* parent, int play_tick);
  void DropRecordingItem();

  int current_key_ = -1;
  PianoState* state_;
  SingNoteItem* recording_item_ = nullptr;
  // The new note recording_item_ shows, lengthened while its key is held, until its step adds
  // it.
  std::shared_ptr<Note> recording_note_;
  bool first_press_pending_ = false;
  int take_start_tick_ = 0;
  QList<std::shared_ptr<const Note>> take_notes_;
  bool recording_ = false;
  SoundingNotes sounding_;
  QMetaObject::Connection move_connection_;
};

}  // namespace cantiva
