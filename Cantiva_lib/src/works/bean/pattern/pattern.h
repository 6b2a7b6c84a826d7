#pragma once

#include <QString>
#include <atomic>
#include <cstdint>
#include <memory>

#include "works/bean/pattern/pattern_id.h"

namespace cantiva {

// Pattern kinds, as returned by Pattern::type().
enum class PatternType : int {
  kAudio = 0,
  kSing = 1,
};

// A block on a track: its full extent on the timeline (real_pos, real_dur, ticks from the
// song start) and inside it the audible window (play_pos from real_pos, play_dur).
// Created as a shared pointer of its concrete class.
class Pattern {
 public:
  Pattern(QString name, int real_pos, int real_dur, int play_pos, int play_dur);
  virtual ~Pattern() = default;

  Pattern(const Pattern&) = delete;
  Pattern& operator=(const Pattern&) = delete;

  // 0 audio, 1 singing (PatternType).
  virtual int type() const = 0;
  // A deep copy that keeps every identity, for copies of a whole song that are saved.
  virtual std::shared_ptr<Pattern> Clone() const = 0;

  // This pattern object's own identity; becomes pattern_id().pattern_ptr_id when the
  // pattern is added to a track.
  int64_t id() const { return id_; }

  // The name, or "未命名" when it is empty.
  QString name() const;
  void set_name(const QString& name) { name_ = name; }

  int real_pos() const { return real_pos_; }
  // Also sets size_changed.
  void set_real_pos(int real_pos);
  int real_dur() const { return real_dur_; }
  // Also sets size_changed; singing patterns resize their curves.
  virtual void set_real_dur(int real_dur);
  int play_pos() const { return play_pos_; }
  // Also sets dirty.
  void set_play_pos(int play_pos);
  int play_dur() const { return play_dur_; }
  // Also sets dirty.
  void set_play_dur(int play_dur);

  // The rendering pipeline's bookkeeping beside the song content, as the song's result stores
  // are: not saved, and writable through a const pattern, so that the pipeline keeps it on the
  // song it reads without holding the song for writing. Edits set the flags; the pipeline
  // clears them once it has taken what they point at.
  //
  // The pattern must be synthesized again (user-interface thread only).
  bool dirty() const { return dirty_; }
  void set_dirty(bool dirty) const { dirty_ = dirty; }
  // Start or length changed since the song's result stores were last resized; read and
  // cleared by the rendering pipeline on its own thread.
  bool size_changed() const { return size_changed_.load(); }
  void set_size_changed(bool changed) const { size_changed_.store(changed); }

  bool mute() const { return mute_; }
  void set_mute(bool mute) { mute_ = mute; }

  const PatternID& pattern_id() const { return pattern_id_; }
  PatternID& pattern_id() { return pattern_id_; }

  // Index of the track a copied pattern came from (clipboard).
  int src_track_index() const { return src_track_index_; }
  void set_src_track_index(int index) { src_track_index_ = index; }

 protected:
  // Copies every field of `other`, identity included.
  void CopyPatternFields(const Pattern& other);

 private:
  int64_t id_;
  int real_pos_;
  int real_dur_;
  int play_pos_;
  int play_dur_;
  mutable bool dirty_ = true;
  mutable std::atomic<bool> size_changed_{true};
  QString name_;
  bool mute_ = false;
  PatternID pattern_id_;
  int src_track_index_ = 0;
};

}  // namespace cantiva
