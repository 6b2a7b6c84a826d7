#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <memory>

#include "view/edit/session/song_change.h"
#include "works/bean/curve/curve_type.h"
#include "works/bean/note/note.h"
#include "works/bean/pattern/audio_pattern.h"
#include "works/bean/pattern/pattern.h"
#include "works/bean/pattern/sing_pattern.h"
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
// undo step (snap switch, triplets, rap style, singing method, the fixed brush's curve, the
// rap guide's notes).
//
// Every operation does nothing without a current work. The lists are rebuilt from the
// entries' values: the entries given are never taken into the song.
//
// User-interface thread only.
class SongEdits : public QObject {
  Q_OBJECT

 public:
  explicit SongEdits(SongSession* session);

  // ---- Song lists ---------------------------------------------------------------------
  // Patterns follow the new tempo map: singing ones are sung again, audio clips keep their
  // seconds and take new ticks; every validity code is recomputed.
  void SetTempos(const QList<std::shared_ptr<Tempo>>& tempos);
  void SetBeats(const QList<std::shared_ptr<Beat>>& beats);
  // Rap notes follow the key in force at their bar; rhythm rap patterns are sung again.
  void SetTones(const QList<std::shared_ptr<Tone>>& tones);
  void SetMarks(const QList<std::shared_ptr<SongMark>>& marks);

  // ---- Track fields -------------------------------------------------------------------
  // Decibels.
  void SetTrackVolume(const std::shared_ptr<Track>& track, float volume);
  void SetTrackPan(const std::shared_ptr<Track>& track, float pan);
  void SetTrackMute(const std::shared_ptr<Track>& track, bool mute);
  void SetTrackSolo(const std::shared_ptr<Track>& track, bool solo);
  void SetTrackReverb(const std::shared_ptr<SingTrack>& track, bool open, int type, float db);
  // The track's singing patterns take the singer and are sung again.
  void SetTrackSinger(const std::shared_ptr<SingTrack>& track, const QString& singer_id);
  void SetTrackColor(const std::shared_ptr<Track>& track, const QString& color);
  void SetTrackName(const std::shared_ptr<Track>& track, const QString& name);

  // ---- Pattern fields -----------------------------------------------------------------
  void SetPatternGeometry(const std::shared_ptr<Pattern>& pattern, int real_pos, int real_dur,
                          int play_pos, int play_dur);
  void SetPatternName(const std::shared_ptr<Pattern>& pattern, const QString& name);
  void SetPatternMute(const std::shared_ptr<Pattern>& pattern, bool mute);
  // Transposition of an audio clip in semitones.
  void SetClipPitch(const std::shared_ptr<AudioPattern>& clip, float pitch);
  void SetRapType(const std::shared_ptr<SingPattern>& pattern, int rap_type);
  void SetSingingMethod(const std::shared_ptr<SingPattern>& pattern, const QString& method_id);

  // ---- Notes (positions relative to the pattern) --------------------------------------
  // A note ending past the pattern's end lengthens the pattern to it.
  void AddNote(const std::shared_ptr<SingPattern>& pattern, const std::shared_ptr<Note>& note);
  void RemoveNote(const std::shared_ptr<SingPattern>& pattern, const std::shared_ptr<Note>& note);
  // As AddNote, a note moved past the pattern's end lengthens the pattern.
  void SetNoteGeometry(const std::shared_ptr<SingPattern>& pattern,
                       const std::shared_ptr<Note>& note, int pos, int dur, int pitch);
  // Keeps the validity codes.
  void SetNoteLyric(const std::shared_ptr<SingPattern>& pattern, const std::shared_ptr<Note>& note,
                    const QString& lyric, const QString& pronouncing);
  void SetNoteConsonant(const std::shared_ptr<SingPattern>& pattern,
                        const std::shared_ptr<Note>& note, int length);
  void SetNoteBreath(const std::shared_ptr<SingPattern>& pattern, const std::shared_ptr<Note>& note,
                     int length);
  void SetNoteTone(const std::shared_ptr<SingPattern>& pattern, const std::shared_ptr<Note>& note,
                   int tone);

  // ---- Curves -------------------------------------------------------------------------
  // Writes values[i] at index first + i of the curve (indices from the pattern start); values
  // outside the curve are dropped.
  void SetCurveValues(const std::shared_ptr<SingPattern>& pattern, CurveType type, int first,
                      const QList<float>& values);

  // ---- Song settings ------------------------------------------------------------------
  // Decibels.
  void SetMasterVolume(float volume);
  // Snap-grid cells per whole note.
  void SetPianoCells(int cells);
  void SetSnap(bool snap);
  void SetTriplets(bool triplets);

 signals:
  void Changed(const SongChange& change);

 private:
  void Report(const SongChange& change);
  // Rap pitch of the note, note order and validity codes after a note moved, came or went.
  void ReorderNotes(Work& work, const std::shared_ptr<SingPattern>& pattern,
                    const std::shared_ptr<Note>& note) const;
  static void LengthenToNote(SingPattern& pattern, int note_end);

  SongSession* session_;
};

}  // namespace cantiva
