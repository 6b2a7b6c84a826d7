#pragma once

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QSet>
#include <QString>
#include <cstdint>
#include <memory>

#include "util/const_elements_view.h"
#include "works/bean/curve/curve_container.h"
#include "works/bean/curve/curve_type.h"
#include "works/bean/note/note.h"
#include "works/bean/pattern/audio_fragment.h"
#include "works/bean/pattern/fragment_info.h"
#include "works/bean/pattern/pattern.h"

namespace cantiva {

class Work;

// The piano roll's visible range when the pattern was last shown.
struct ViewPort {
  int left_tick = -1;
  int right_tick = -1;
  double low_key = -1.0;
  double high_key = -1.0;
};

// A pattern of notes sung by a virtual singer, with its per-tick pitch, power and volume
// curves (real_dur + 1 values each; index i is the song tick real_pos + i).
class SingPattern : public Pattern {
 public:
  // Empty name; the audible window is the whole pattern.
  SingPattern(int real_pos, int real_dur);
  SingPattern(const QString& name, int real_pos, int real_dur, int play_pos, int play_dur);
  // As SingPattern(real_pos, real_dur), taking |curves| made beforehand; they must hold
  // real_dur + 1 values each.
  SingPattern(int real_pos, int real_dur, std::shared_ptr<CurveContainer> curves);
  // As the one above, taking |curves| made beforehand; they must hold real_dur + 1 values
  // each.
  SingPattern(const QString& name, int real_pos, int real_dur, int play_pos, int play_dur,
              std::shared_ptr<CurveContainer> curves);

  int type() const override { return static_cast<int>(PatternType::kSing); }
  std::shared_ptr<Pattern> Clone() const override;
  // Resizes the curves to real_dur + 1 values; new ticks are unedited (-1).
  void set_real_dur(int real_dur) override;

  const QString& singer_id() const { return singer_id_; }
  // Also sets dirty.
  void set_singer_id(const QString& singer_id);
  int rap_type() const { return rap_type_; }
  void set_rap_type(int rap_type) { rap_type_ = rap_type; }
  const QString& sing_method_id() const { return sing_method_id_; }
  void set_sing_method_id(const QString& id) { sing_method_id_ = id; }
  const ViewPort& view_port() const { return view_port_; }
  void set_view_port(int left_tick, int right_tick, double low_key, double high_key);

  // Notes, in list order (kept sorted by pos through SortNotes). Every change sets dirty.
  // A const pattern hands out its notes as const: they are written through a writable one.
  void AddNote(const std::shared_ptr<Note>& note);
  // Inserts before `index`, clamped to 0 .. NoteCount().
  void InsertNote(int index, const std::shared_ptr<Note>& note);
  // Removes the first entry holding that note object (dirty is set even when absent).
  void RemoveNote(const std::shared_ptr<const Note>& note);
  // Removes and returns the note at `index`; null outside the list.
  std::shared_ptr<Note> RemoveNote(int index);
  // Removes every entry holding one of these note objects, in one pass over the list (dirty is
  // set even when none is there).
  void RemoveNotes(const QSet<const Note*>& notes);
  int NoteIndex(const std::shared_ptr<const Note>& note) const;
  bool ContainNote(const std::shared_ptr<const Note>& note) const;
  // The note at `index`; null outside 0 .. NoteCount() - 1.
  std::shared_ptr<const Note> GetNote(int index) const;
  std::shared_ptr<Note> GetNote(int index);
  ConstElementsView<Note> notes() const { return ConstElementsView<Note>(notes_); }
  const QList<std::shared_ptr<Note>>& notes() { return notes_; }
  // This pattern's own note that is the object `note` (a reader's const hold on it), for
  // writing; null when the pattern holds no such note.
  std::shared_ptr<Note> OwnNote(const std::shared_ptr<const Note>& note);
  int NoteCount() const;
  bool IsEmpty() const;
  // The first note with pos <= tick <= pos + dur (both ends inclusive), or null.
  std::shared_ptr<const Note> NoteAtTick(int tick) const;
  std::shared_ptr<Note> NoteAtTick(int tick);
  // As NoteAtTick with the range widened by `margin` on both sides.
  std::shared_ptr<const Note> NoteAtTickWithMargin(int tick, int margin) const;
  std::shared_ptr<Note> NoteAtTickWithMargin(int tick, int margin);
  // Orders the notes by pos (equal positions in no defined order).
  void SortNotes();

  // The lyrics from note `first` on, joined; with `space_latin` a lyric ending in Latin
  // letters is followed by a space. Empty when `first` is not a note index.
  QString GetLyrics(int first, bool space_latin) const;

  // Model ids of the synthesis requests, from the singer catalogue (UTF-8).
  QByteArray ServerPhoneID() const;
  QByteArray ServerPitchID() const;
  QByteArray ServerWaveID() const;
  QByteArray ServerEnergyID() const;
  // Always empty: the power stage takes no model id from the catalogue.
  QByteArray ServerPowerID() const;

  // What the rendering pipeline reports about the fragments, by its own keys: its bookkeeping
  // beside the song content, as the dirty flag is (user-interface thread only).
  void ResetFragmentsInfo() const;
  void PushFragmentInfo(uint64_t key, double start_time, double end_time, bool success) const;
  void SetFragmentInfoSuccess(uint64_t key) const;
  const QMap<uint64_t, FragmentInfo>& GetFragmentsInfo() const { return fragments_info_; }
  // Debug print of the fragment map, one line per entry.
  void PrintFI() const;

  // Curves. The list of `type`, writable by index (its length is the pattern's).
  QList<float>& GetCurve(CurveType type);
  const QList<float>& GetCurve(CurveType type) const;
  QList<float> CloneCurve(CurveType type) const;
  // A const pattern hands out its curves as const.
  std::shared_ptr<const CurveContainer> curves() const { return curves_; }
  const std::shared_ptr<CurveContainer>& curves() { return curves_; }
  // Copies `other`'s curve values over this pattern's; `other` must be at least as long.
  void CopyFrom(const std::shared_ptr<const SingPattern>& other);
  // Values start .. start + count - 1, clipped before index real_dur; null when `start`
  // is not below real_dur.
  std::shared_ptr<CurveContainer> GetCurves(int start, int count) const;
  // Writes one value; an index outside the curve is ignored.
  void SetCurveValue(CurveType type, int index, float value);
  // Every pitch value back to -1 (unedited).
  void ClearUserPitch();
  // The three curves sampled every `step` seconds from `start` to `end` (seconds from the
  // pattern's start): pitch in Hz, power within 0..1, volume as stored; -1 where unset.
  // Null (and an error log) when start >= end or step <= 0.
  std::shared_ptr<CurveContainer> CurveInterpolation(const Work& work, double start, double end,
                                                     double step) const;
  // The edited stretches of the volume curve at 10 ms steps; empty for other types.
  std::shared_ptr<AudioFragment> GetCurveToAudio(const Work& work, CurveType type) const;

  // Logs the pattern's ranges and its notes.
  void Dump() const;

 private:
  QString singer_id_;
  // The first note within `margin` of `tick`, as NoteAtTickWithMargin; null when none.
  const std::shared_ptr<Note>* FindNoteAt(int tick, int margin) const;

  QList<std::shared_ptr<Note>> notes_;
  std::shared_ptr<CurveContainer> curves_;
  mutable QMap<uint64_t, FragmentInfo> fragments_info_;
  ViewPort view_port_;
  int rap_type_ = -1;
  QString sing_method_id_;
};

}  // namespace cantiva
