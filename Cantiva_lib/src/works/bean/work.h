#pragma once

#include <QList>
#include <QString>
#include <QVersionNumber>
#include <cstdint>
#include <memory>
#include <utility>

#include "works/bean/note/note.h"
#include "works/bean/pattern/pattern.h"
#include "works/bean/pattern/pattern_id.h"
#include "works/bean/pattern/sing_pattern.h"
#include "works/bean/synthesis_result_stores.h"
#include "works/bean/tempo_map.h"
#include "works/bean/track/track.h"
#include "works/bean/work_structure.h"

namespace cantiva {

// The in-memory song: tracks of patterns, the tempo, time-signature, key and mark lists,
// the tempo map, the per-pattern stores of synthesis results, and the song settings.
//
// Threading rule: a Work is edited only on the user-interface thread. A worker that needs
// the song (saving, backup) reads a deep copy taken with Clone() on the user-interface
// thread; the synthesis result stores are written by the rendering pipeline under a lock
// of their own. Nothing else in the class locks or reacts to its own changes.
//
// Positions are ticks (kTicksPerQuarter to a quarter note); seconds come only from the tempo
// map (TickToSeconds, SecondsToTick). The tempo, time-signature, key and mark lists are one
// copyable TempoMap value that the list and conversion operations below forward to; a thread
// other than the user-interface thread takes a copy of tempo_map() there. Children are
// shared; identity of tracks, patterns and notes is their id(), never their address.
//
// A const Work hands out const tracks and patterns and const entries of its tempo,
// time-signature, key and mark lists, so that whoever reads the song cannot write them around
// its writers; the mutable children come from the mutable Work that only the song's writers
// hold.
class Work {
 public:
  Work();
  explicit Work(int id);

  Work(const Work&) = delete;
  Work& operator=(const Work&) = delete;

  // A deep copy of the song content (tracks, patterns, notes, curves, lists and
  // settings) that keeps every identity and the id; the copy starts with empty result
  // stores, as a reopened song does.
  std::shared_ptr<Work> Clone() const;

  // ---- Settings -----------------------------------------------------------------------
  // Stored with the platform's native separators.
  const QString& project_file_path() const { return project_file_path_; }
  void set_project_file_path(const QString& path);
  const QVersionNumber& version_number() const { return version_number_; }
  void set_version_number(const QVersionNumber& version) { version_number_ = version; }
  // Key in the works list; -1 when not stored there.
  int Id() const { return id_; }
  void SetId(int id) { id_ = id; }
  Master& master() { return master_; }
  const Master& master() const { return master_; }
  // Song length in ticks.
  int duration() const { return duration_; }
  void set_duration(int duration) { duration_ = duration; }
  // Snap grid cells per whole note (8 = eighth notes).
  int piano_cells() const { return piano_cells_; }
  void set_piano_cells(int cells) { piano_cells_ = cells; }
  int loop_start() const { return loop_start_; }
  void set_loop_start(int tick) { loop_start_ = tick; }
  int loop_end() const { return loop_end_; }
  void set_loop_end(int tick) { loop_end_ = tick; }
  bool is_loop_open() const { return is_open_loop_; }
  void set_is_loop(bool open) { is_open_loop_ = open; }
  bool is_last_play() const { return is_last_play_; }
  void set_is_last_play(bool last_play) { is_last_play_ = last_play; }
  bool is_adsorb() const { return is_open_adsorb_; }
  void set_is_adsorb(bool adsorb) { is_open_adsorb_ = adsorb; }
  bool is_triplets() const { return is_triplets_; }
  void set_triplets(bool triplets) { is_triplets_ = triplets; }

  // ---- Track list (by object identity) ------------------------------------------------
  void AddTrack(const std::shared_ptr<Track>& track);
  // Inserts before `index` (0 <= index <= TrackSize(); clamped to that range).
  void InsertTrack(int index, const std::shared_ptr<Track>& track);
  // Removes and returns the track at `index`; null outside 0 .. TrackSize() - 1.
  std::shared_ptr<Track> RemoveTrack(int index);
  // Removes the first entry holding that track object; nothing when absent.
  void RemoveTrack(const std::shared_ptr<Track>& track);
  int TrackIndex(const std::shared_ptr<const Track>& track) const;
  int TrackSize() const;
  // Null (and a debug message) outside 0 .. TrackSize() - 1.
  std::shared_ptr<const Track> GetTrackByIndex(int index) const;
  std::shared_ptr<Track> GetTrackByIndex(int index);
  // The track with that identity, or null (logged).
  std::shared_ptr<const Track> GetTrack(TrackID id) const;
  std::shared_ptr<Track> GetTrack(TrackID id);
  // The pattern on the track named by `id`, found by its identity; null (logged).
  std::shared_ptr<const Pattern> GetPattern(PatternID id) const;
  std::shared_ptr<Pattern> GetPattern(PatternID id);

  // ---- Whole-song queries -------------------------------------------------------------
  // Singing tracks in list order.
  QList<std::shared_ptr<const Track>> GetAllSingTrack() const;
  QList<std::shared_ptr<Track>> GetAllSingTrack();
  // Every pattern of every singing track (SingPattern objects).
  QList<std::shared_ptr<const Pattern>> GetAllSingPattern() const;
  QList<std::shared_ptr<Pattern>> GetAllSingPattern();
  // The PatternID of every pattern of every track, audio patterns included.
  QList<PatternID> GetAllSingPatternID() const;
  // The first pattern of the first singing track that has one, or null.
  std::shared_ptr<const SingPattern> DefaultSingPattern() const;
  std::shared_ptr<SingPattern> DefaultSingPattern();
  int GetSingTrackCount() const;
  // Solo wins over mute; any soloed track mutes the tracks that are not soloed.
  bool CheckTrackNeedMute(const std::shared_ptr<const Track>& track) const;
  // Seconds to the end of the last note plus one quarter note (or to `duration`).
  double GetMaxPlayTime() const;
  // (start, end) in seconds covering every pattern's audible window;
  // (largest double, 0) without patterns.
  std::pair<double, double> GetDefaultExportRange() const;
  // Logs a summary of the song.
  void Dump() const;

  // The tempo, time-signature, key and mark lists with their conversions. Copy it (on the
  // user-interface thread) to hand the song's timing to another thread.
  const TempoMap& tempo_map() const { return tempo_map_; }

  // ---- Tempo list and tempo map -------------------------------------------------------
  // Adds a tempo; false when the tick already has one, or when the tempo is not a
  // positive number of beats per minute. Sorts and recomputes the tempo times.
  bool AddTempo(int pos, float tempo);
  bool AddTempo(const std::shared_ptr<Tempo>& tempo);
  // Many at once, with one re-timing (TempoMap::AddTempos).
  int AddTempos(const QList<std::shared_ptr<Tempo>>& tempos);
  bool ContainTempo(const std::shared_ptr<const Tempo>& tempo) const;
  // Sorts without recomputing the times.
  void SortTempo();
  bool RemoveTempo(int index);
  // False for an invalid index or a tempo that is not a positive number.
  bool ModifyTempo(int index, float tempo);
  void ClearTempo();
  int TempoSize() const;
  std::shared_ptr<const Tempo> GetTempoByIndex(int index) const;
  std::shared_ptr<Tempo> GetTempoByIndex(int index);
  // The last tempo at or before `tick`, or null.
  std::shared_ptr<const Tempo> GetTempoByTick(int tick) const;
  std::shared_ptr<Tempo> GetTempoByTick(int tick);
  // Sorts the tempos and recomputes every tempo's time.
  void ResetTempoTime();
  // The tempo map. Before tick 0 the first tempo's speed extends backwards; a song
  // without tempos runs at 120 BPM.
  double TickToSeconds(int tick) const;
  // Rounds half away from zero; truncates toward zero for negative seconds.
  int SecondsToTick(double seconds) const;

  // ---- Time-signature list and bar arithmetic -----------------------------------------
  // False for a bar that already has one, or a numerator or denominator below 1.
  bool AddBeat(int bar_index, int x, int y);
  bool AddBeat(const std::shared_ptr<Beat>& beat);
  bool ContainsBeat(const std::shared_ptr<const Beat>& beat) const;
  void SortBeat();
  void RemoveBeat(int index);
  // Removes the first entry holding that object (no re-sort); nothing when absent.
  void RemoveBeat(const std::shared_ptr<Beat>& beat);
  // Ignored for an invalid index or a numerator or denominator below 1.
  void ModifyBeat(int index, int x, int y);
  void ClearBeat();
  int BeatSize() const;
  std::shared_ptr<const Beat> GetBeatByIndex(int index) const;
  std::shared_ptr<Beat> GetBeatByIndex(int index);
  int GetBeatIndex(const std::shared_ptr<const Beat>& beat) const;
  std::shared_ptr<const Beat> GetBeatByTick(int tick) const;
  std::shared_ptr<Beat> GetBeatByTick(int tick);
  // Ticks of one beat and one bar (at least 1 each); a null time signature counts as
  // 4/4 here and in GetCellTicks.
  int GetPerBeatTicks(const std::shared_ptr<const Beat>& beat) const;
  int GetPerBarTicks(const std::shared_ptr<const Beat>& beat) const;
  // Snap grid step in ticks, from piano_cells (counted as at least 1) and the triplet
  // flag.
  int GetCellTicks(const std::shared_ptr<const Beat>& beat) const;
  // Start tick of that time signature (the first starts at 0).
  int GetBeatTick(const std::shared_ptr<const Beat>& beat) const;
  // 0 before the first time signature and without time signatures.
  int GetBarIndexByTick(int tick) const;
  // 0 without time signatures.
  int GetTickByBarIndex(int bar_index) const;

  // ---- Key list -----------------------------------------------------------------------
  bool AddTone(int bar_index, const QString& tone);
  bool AddTone(const std::shared_ptr<Tone>& tone);
  bool ContainTone(const std::shared_ptr<const Tone>& tone) const;
  void SortTone();
  void RemoveTone(int index);
  void ModifyTone(int index, const QString& tone);
  void ClearTone();
  int ToneSize() const;
  std::shared_ptr<const Tone> GetToneByIndex(int index) const;
  std::shared_ptr<Tone> GetToneByIndex(int index);
  std::shared_ptr<const Tone> GetToneByTick(int tick) const;
  std::shared_ptr<Tone> GetToneByTick(int tick);

  // ---- Mark list ----------------------------------------------------------------------
  bool AddMark(int pos, const QString& mark);
  bool AddMark(const std::shared_ptr<SongMark>& mark);
  bool ContainMark(const std::shared_ptr<const SongMark>& mark) const;
  void SortMarks();
  bool RemoveMark(int index);
  bool ModifyMark(int index, const QString& mark);
  void ClearMarks();
  int MarkSize() const;
  std::shared_ptr<const SongMark> GetMarkByIndex(int index) const;
  std::shared_ptr<SongMark> GetMarkByIndex(int index);
  std::shared_ptr<const SongMark> GetMarkByTick(int tick) const;
  std::shared_ptr<SongMark> GetMarkByTick(int tick);

  // ---- Note validation, rap pitch, automatic breaths ----------------------------------
  // The operations on one pattern write only the pattern they are handed, which the caller
  // already holds for writing (a pattern of the song from its writers, or a copy of its own
  // before it joins the song); they read this song's tempo, key and track lists. Those on the
  // whole song write its notes and so belong to its writers.
  // Sets the validity code of every note of the pattern.
  void MarkNotes(const std::shared_ptr<const SingPattern>& pattern) const;
  void MarkAllNotes();
  // Marks every rap pattern dirty (they are sung on the key).
  void MarkRapPatternToDirty();
  // The MIDI pitch a rap note is sung at in that key (60 for "-" and unknown keys).
  static int GetRapPitchByTone(const QString& tone);
  void ComputeNoteRapPitchToNote(const std::shared_ptr<SingPattern>& pattern,
                                 const std::shared_ptr<Note>& note) const;
  // Only for patterns on a rap track, unless `force`.
  void ComputeNoteRapPitchToPattern(const std::shared_ptr<SingPattern>& pattern, bool force) const;
  void ComputeNoteRapPitch();
  // Recomputes the automatic breath length of every note of every singing pattern.
  void AutoInsertBr();
  // Display names of the curve types the user has edited anywhere in the song.
  QList<QString> UserSetParamsType() const;

  // ---- Synthesis result stores --------------------------------------------------------
  // What the rendering pipeline keeps of the synthesis service's replies, per pattern;
  // guarded by a lock of its own. Not part of the song content: Clone() leaves it empty.
  // The operations below hand the stores this song's tempo map and layout and so belong to
  // the user-interface thread; another thread calls result_stores() directly with a copy of
  // tempo_map() and a ResultStoreLayout taken on the user-interface thread.
  // The stores are an internally locked cache beside the song, so they are writable through a
  // const Work: the pipeline stores its results without holding the song for writing.
  SynthesisResultStores& result_stores() const { return result_stores_; }
  void AddBaseParameter(const std::shared_ptr<FragmentFeature>& fragment) const;
  void RemoveBaseParameter(const std::shared_ptr<FragmentFeature>& fragment) const;
  void AddAdditionParameter(const std::shared_ptr<FragmentFeature>& fragment) const;
  void RemoveAdditionParameter(const std::shared_ptr<FragmentFeature>& fragment) const;
  void ResetParams() const;
  void ClearServerPitchCurve(const PatternID& id) const;
  void SetNoteConsonant(const std::shared_ptr<SingPattern>& pattern);
  void SetRapCtrlInfo(const std::shared_ptr<SingPattern>& pattern);
  // The service's pitch (as a pitch-curve value) or power at `index` ticks from the pattern
  // start; -1 where there is none.
  float GetValue(const PatternID& id, CurveType type, int index) const;

 private:
  void CheckNote(const SingPattern& pattern, const Note& note) const;

  QList<std::shared_ptr<Track>> tracks_;
  TempoMap tempo_map_;
  mutable SynthesisResultStores result_stores_;
  QString project_file_path_;
  QVersionNumber version_number_;
  int id_ = -1;
  Master master_;
  int duration_ = 0;
  int piano_cells_ = 8;
  int loop_start_ = 0;
  int loop_end_ = 0;
  bool is_open_loop_ = false;
  bool is_last_play_ = false;
  bool is_open_adsorb_ = true;
  bool is_triplets_ = false;
};

}  // namespace cantiva
