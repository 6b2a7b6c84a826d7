/*
 * Keeps a pattern's extent, audible window and change flags. Setters for the full extent raise
 * size_changed_, those for the window raise dirty_, and neither compares with the old value, so
 * setting an equal one also counts as a change.
 */
#include "works/bean/pattern/pattern.h"

#include "works/bean/work_object_id.h"

namespace cantiva {

Pattern::Pattern(QString name, int real_pos, int real_dur, int play_pos, int play_dur)
    : id_(NextObjectId()),
      real_pos_(real_pos),
      real_dur_(real_dur),
      play_pos_(play_pos),
      play_dur_(play_dur),
      name_(std::move(name)) {}

QString Pattern::name() const { return name_.isEmpty() ? QStringLiteral("未命名") : name_; }

void Pattern::set_real_pos(int real_pos) {
  real_pos_ = real_pos;
  // Atomic because the rendering pipeline reads and clears the flag on its own thread.
  size_changed_.store(true);
}

void Pattern::set_real_dur(int real_dur) {
  real_dur_ = real_dur;
  size_changed_.store(true);
}

void Pattern::set_play_pos(int play_pos) {
  dirty_ = true;
  play_pos_ = play_pos;
}

void Pattern::set_play_dur(int play_dur) {
  dirty_ = true;
  play_dur_ = play_dur;
}

void Pattern::CopyPatternFields(const Pattern& other) {
  id_ = other.id_;
  real_pos_ = other.real_pos_;
  real_dur_ = other.real_dur_;
  play_pos_ = other.play_pos_;
  play_dur_ = other.play_dur_;
  dirty_ = other.dirty_;
  // An atomic cannot be copied by assignment, hence the load and store.
  size_changed_.store(other.size_changed_.load());
  name_ = other.name_;
  mute_ = other.mute_;
  pattern_id_ = other.pattern_id_;
  src_track_index_ = other.src_track_index_;
}

}  // namespace cantiva
