#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <memory>
#include <optional>

#include "view/edit/session/song_change.h"
#include "works/bean/curve/curve_container.h"
#include "works/bean/curve/curve_type.h"
#include "works/bean/note/note.h"
#include "works/bean/pattern/audio_pattern.h"
#include "works/bean/pattern/pattern.h"
#include "works/bean/pattern/sing_pattern.h"
#include "works/bean/track/pattern_track.h"
#include "works/bean/track/sing_track.h"
#include "works/bean/track/track.h"
#include "works/bean/work_structure.h"

namespace cantiva {

class SongSession;
class Work;

// The one write path of the open song. Each operation writes the current work, marks what
// must be sung again (dirty patterns, validity codes, rap pitches), marks the work unsaved
// and emits Changed once; the engine, the transport and the views follow that signal. Undo
// commands call these operations in their redo and undo, and so do the edits made without an
// undo step (snap switch, triplets, rap style, singing method, the loop, the rap guide's
// notes).
//
// Every operation does nothing without a current work. The lists are rebuilt from the
// entries' values: the entries given are never taken into the song. A track or pattern given
// names the song's own by its identity (readers hold the song's children as const): the
// operation writes the child of the song with that identity, and nothing when the song has
// none. A note given names the pattern's own in the same way: the note object itself, as the
// pattern hands it to readers. Only the new tracks, patterns and notes that InsertTrack,
// AddPattern and AddNote take into the song are handed over for writing.
//
// A user gesture is one Changed: the writes made while a Gesture lives are reported together
// when it ends. A Preview shows a gesture's state before it is committed: its writes reach the
// engine and the views like any other but leave the unsaved mark as it was. The gesture then
// either restores what it previewed (cancel) or pushes its one command (commit), whose step
// marks the work.
//
// User-interface thread only.
class SongEdits : public QObject {
  Q_OBJECT

 public:
  explicit SongEdits(SongSession* session);

  // Gathers the writes made while it lives into one Changed, sent when the outermost of nested
  // gestures ends (none when nothing was written). The undo history runs every push, undo and
  // redo in one, so a step of many commands is one change.
  class Gesture {
   public:
    explicit Gesture(SongEdits& edits);
    ~Gesture();
    Gesture(const Gesture&) = delete;
    Gesture& operator=(const Gesture&) = delete;

   private:
    SongEdits& edits_;
  };

  // A gesture whose writes do not mark the work unsaved.
  class Preview {
   public:
    explicit Preview(SongEdits& edits);
    ~Preview();
    Preview(const Preview&) = delete;
    Preview& operator=(const Preview&) = delete;

   private:
    SongEdits& edits_;
    Gesture gesture_;
  };

  // ---- Song lists ---------------------------------------------------------------------
  // Patterns follow the new tempo map: singing ones are sung again, audio clips keep their
  // seconds and take new ticks; every validity code is recomputed.
  void SetTempos(const QList<std::shared_ptr<Tempo>>& tempos);
  void SetBeats(const QList<std::shared_ptr<Beat>>& beats);
  // Rap notes follow the key in force at their bar; rhythm rap patterns are sung again.
  void SetTones(const QList<std::shared_ptr<Tone>>& tones);
  void SetMarks(const QList<std::shared_ptr<SongMark>>& marks);

  // ---- Track list --------------------------------------------------------------------
  // The engine creates an inserted track with all its patterns and re-applies every solo
  // and mute; a removed one leaves the engine the same way. The notes of an inserted rap
  // track take the rap pitches of the keys at their bars.
  void InsertTrack(int index, const std::shared_ptr<Track>& track);
  // Returns the track taken out of the song (null when the song held none), which an undo
  // hands back to InsertTrack.
  std::shared_ptr<Track> RemoveTrack(const std::shared_ptr<const Track>& track);
  // Moves the track at `from` to position `to`. The engine is not told: it addresses tracks
  // by their identity, not by position.
  void MoveTrack(int from, int to);

  // ---- Track fields -------------------------------------------------------------------
  // Decibels.
  void SetTrackVolume(const std::shared_ptr<const Track>& track, float volume);
  void SetTrackPan(const std::shared_ptr<const Track>& track, float pan);
  void SetTrackMute(const std::shared_ptr<const Track>& track, bool mute);
  void SetTrackSolo(const std::shared_ptr<const Track>& track, bool solo);
  void SetTrackReverb(const std::shared_ptr<const SingTrack>& track, bool open, int type, float db);
  // The track's singing patterns take the singer and are sung again.
  void SetTrackSinger(const std::shared_ptr<const SingTrack>& track, const QString& singer_id);
  void SetTrackColor(const std::shared_ptr<const Track>& track, const QString& color);
  void SetTrackName(const std::shared_ptr<const Track>& track, const QString& name);

  // ---- Pattern list ------------------------------------------------------------------
  // The track gives the pattern its identities (a singing one takes the track's singer) and
  // the engine adds it; a removed pattern leaves the engine and keeps its notes and curves.
  void AddPattern(const std::shared_ptr<const PatternTrack>& track,
                  const std::shared_ptr<Pattern>& pattern);
  // Returns the pattern taken out of the song (null when the track held none), which an undo
  // hands back to AddPattern.
  std::shared_ptr<Pattern> RemovePattern(const std::shared_ptr<const PatternTrack>& track,
                                         const std::shared_ptr<const Pattern>& pattern);

  // ---- Pattern fields -----------------------------------------------------------------
  // The rap pitches of a singing pattern's notes on a rap track follow its new bars.
  void SetPatternGeometry(const std::shared_ptr<const Pattern>& pattern, int real_pos, int real_dur,
                          int play_pos, int play_dur);
  void SetPatternName(const std::shared_ptr<const Pattern>& pattern, const QString& name);
  void SetPatternMute(const std::shared_ptr<const Pattern>& pattern, bool mute);
  // Transposition of an audio clip in semitones.
  void SetClipPitch(const std::shared_ptr<const AudioPattern>& clip, float pitch);
  void SetRapType(const std::shared_ptr<const SingPattern>& pattern, int rap_type);
  // The new method sings its own pitch: the user's pitch and the service's pitch curve of the
  // pattern are cleared.
  void SetSingingMethod(const std::shared_ptr<const SingPattern>& pattern,
                        const QString& method_id);

  // ---- Notes (positions relative to the pattern) --------------------------------------
  // Where a note goes, and for how long at which key.
  struct NoteGeometry {
    std::shared_ptr<const Note> note;
    int pos = 0;
    int dur = 0;
    int pitch = 0;
  };

  // A note ending past the pattern's end lengthens the pattern to it.
  void AddNote(const std::shared_ptr<const SingPattern>& pattern,
               const std::shared_ptr<Note>& note);
  // Returns the note taken out of the pattern (null when it held none), which an undo hands
  // back to AddNote.
  std::shared_ptr<Note> RemoveNote(const std::shared_ptr<const SingPattern>& pattern,
                                   const std::shared_ptr<const Note>& note);
  // As AddNote, a note moved past the pattern's end lengthens the pattern.
  void SetNoteGeometry(const std::shared_ptr<const SingPattern>& pattern,
                       const std::shared_ptr<const Note>& note, int pos, int dur, int pitch);
  // The same for many notes of one pattern as one write: the notes are written in one pass,
  // then ordered and their validity codes recomputed once, and one change names them all.
  void AddNotes(const std::shared_ptr<const SingPattern>& pattern,
                const QList<std::shared_ptr<Note>>& notes);
  // Returns the notes taken out, in the order named.
  QList<std::shared_ptr<Note>> RemoveNotes(const std::shared_ptr<const SingPattern>& pattern,
                                           const QList<std::shared_ptr<const Note>>& notes);
  void SetNotesGeometry(const std::shared_ptr<const SingPattern>& pattern,
                        const QList<NoteGeometry>& geometries);
  // Keeps the validity codes.
  void SetNoteLyric(const std::shared_ptr<const SingPattern>& pattern,
                    const std::shared_ptr<const Note>& note, const QString& lyric,
                    const QString& pronouncing);
  void SetNoteConsonant(const std::shared_ptr<const SingPattern>& pattern,
                        const std::shared_ptr<const Note>& note, int length);
  void SetNoteBreath(const std::shared_ptr<const SingPattern>& pattern,
                     const std::shared_ptr<const Note>& note, int length);
  void SetNoteTone(const std::shared_ptr<const SingPattern>& pattern,
                   const std::shared_ptr<const Note>& note, int tone);

  // The user's rap control pair of the note (-1 unset). With a null pattern only the note
  // changes, wherever the song holds it; with one, the pattern must be sung again.
  void SetNoteRapControl(const std::shared_ptr<const SingPattern>& pattern,
                         const std::shared_ptr<const Note>& note, float left, float right);
  // The nine values of `vibrato` into the note's own vibrato; the pattern holding the note
  // must be sung again.
  void SetNoteVibrato(const std::shared_ptr<const Note>& note,
                      const std::shared_ptr<const Vibrato>& vibrato);

  // ---- Curves -------------------------------------------------------------------------
  // Writes values[i] at index first + i of the curve (indices from the pattern start); values
  // outside the curve are dropped.
  void SetCurveValues(const std::shared_ptr<const SingPattern>& pattern, CurveType type, int first,
                      const QList<float>& values);
  // Writes all three curves of `curves` from index `first`, clipped at the pattern's curves.
  void SetCurves(const std::shared_ptr<const SingPattern>& pattern,
                 const std::shared_ptr<const CurveContainer>& curves, int first);

  // ---- Song settings ------------------------------------------------------------------
  // Decibels.
  void SetMasterVolume(float volume);
  // Snap-grid cells per whole note.
  void SetPianoCells(int cells);
  void SetSnap(bool snap);
  void SetTriplets(bool triplets);
  // The song's length in ticks; the engine takes it when playback or an export asks for it.
  void SetDuration(int duration);
  // The loop region in song ticks and its switch, and whether playback starts again where the
  // last one started. The project stores them, so a change marks the work; writing the values
  // it already has changes nothing and reports nothing.
  void SetLoopRegion(int start, int end);
  void SetLoopOpen(bool open);
  void SetLastPlay(bool last_play);

  // ---- What follows a write or a view ------------------------------------------------
  // The singing method a pattern takes from its singer, not from the user: none once the
  // track's singer changed (a singer's methods are its own), the singer's first when the
  // pattern has none the singer offers. No step of the user's: the work is not marked and no
  // Changed follows.
  void AdoptSingingMethod(const std::shared_ptr<const SingPattern>& pattern,
                          const QString& method_id);
  // The part of the pattern the roll showed last (ticks and keys), kept with the song for the
  // next time the roll opens the pattern. It is where the user looked, not what the song
  // holds: the work is not marked and no Changed follows.
  void RememberViewPort(const std::shared_ptr<const SingPattern>& pattern,
                        const ViewPort& view_port);

  // ---- Results of the synthesis service -----------------------------------------------
  // The consonant lengths and rap controls the service sang the pattern with, into its notes.
  // They come from the rendering itself, not from the user: the work is not marked and no
  // Changed follows, so that they start no synthesis of their own.
  void TakeServiceNoteValues(const std::shared_ptr<const SingPattern>& pattern);
  // The automatic breath before every note, worked out from the gaps between the notes before
  // the song is sung. Derived from the notes, not written by the user: as above, the work is
  // not marked and no Changed follows.
  void InsertAutomaticBreaths();

 signals:
  void Changed(const SongChange& change);

 private:
  // The open song for writing, or null; SongEdits holds the key to it.
  static std::shared_ptr<Work> EditableWork();
  void Report(const SongChange& change);
  void EndGesture();
  // Runs write(note) on the pattern's own note named `name`, marks the pattern to be sung again
  // and reports the note; nothing when the pattern or the note is none of the song's.
  template <class Write>
  void WriteNote(const std::shared_ptr<const SingPattern>& target,
                 const std::shared_ptr<const Note>& name, Write write);
  // Rap pitches of the notes, note order and validity codes after notes moved, came or went.
  void ReorderNotes(Work& work, const std::shared_ptr<SingPattern>& pattern,
                    const QList<std::shared_ptr<Note>>& notes) const;
  static void LengthenToNote(SingPattern& pattern, int note_end);

  SongSession* session_;
  int gesture_depth_ = 0;
  int preview_depth_ = 0;
  // The writes of the open gesture, merged.
  std::optional<SongChange> gathered_;
};

}  // namespace cantiva
