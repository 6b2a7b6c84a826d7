/*
 * Implements a sung note: its construction and cloning, the choice between user-set and automatic
 * lengths, and the pitch its vibrato gives at a tick. Both Clone() forms pass through the CloneKey
 * constructor, which copies the plain values and then installs a separate vibrato object. The
 * vibrato methods dereference that object without a check, so it must be in place in every
 * finished note.
 */
#include "works/bean/note/note.h"

#include <glog/logging.h>

#include <cfloat>
#include <cmath>
#include <utility>

#include "works/bean/work_object_id.h"

namespace cantiva {

Note::Note(int pos, int dur, int pitch)
    : id_(NextObjectId()),
      pos_(pos),
      dur_(dur),
      pitch_(pitch),
      vibrato_(std::make_shared<Vibrato>()) {}

// The delegated copy constructor takes over the id but leaves the vibrato holder empty, so it must
// be filled here.
Note::Note(CloneKey, const Note& other, std::shared_ptr<Vibrato> vibrato) : Note(other) {
  vibrato_.object = std::move(vibrato);
}

std::shared_ptr<Note> Note::Clone() const {
  return std::make_shared<Note>(CloneKey(), *this, std::make_shared<Vibrato>(*vibrato_.object));
}

std::shared_ptr<Note> Note::Clone(SharedBlockPool<Note>& notes,
                                  SharedBlockPool<Vibrato>& vibratos) const {
  return notes.Make(CloneKey(), *this, vibratos.Make(*vibrato_.object));
}

void Note::set_user_consonant_len(int len) {
  user_consonant_len_ = len;
  ResetRapCtrlInfo();
}

int Note::actual_consonant_len() const {
  // A user length of 0 or below falls back to the service's.
  return user_consonant_len_ > 0 ? user_consonant_len_ : server_consonant_len_;
}

// Unlike the consonant length, a negative user value counts as set here.
int Note::actual_sp_len() const { return user_sp_len_ != 0 ? user_sp_len_ : ai_sp_len_; }

bool Note::HasVibrato() const {
  // The margin keeps rounding noise from counting as a span; the default 0 and 0 give false.
  return vibrato_.object->end_percent() > vibrato_.object->start_percent() + FLT_EPSILON;
}

void Note::CopyVibrato(const std::shared_ptr<const Note>& other) {
  if (other) vibrato_.object->Copy(other->vibrato());
}

float Note::VibratoValue(int tick) const {
  // The fractions become pattern ticks: pos 100, dur 200 and fractions 0.5 and 1 span 200 to 300,
  // both ends included.
  const float start = static_cast<float>(dur_) * vibrato_.object->start_percent() + pos_;
  if (start > tick) return 0;
  const float end = vibrato_.object->end_percent() * static_cast<float>(dur_) + pos_;
  if (tick > end) return 0;
  const float x = tick - start;
  const float span = end - start;
  // x / span runs from 0 to 1, so freq counts whole cycles over the vibrato, not per second: freq
  // 5 over 100 ticks repeats every 20.
  const float osc =
      vibrato_.object->amp() * std::sin(vibrato_.object->phase() * 3.1415927f +
                                        vibrato_.object->freq() * 6.2831855f * (x / span));
  const float attack_end = vibrato_.object->attack_len() * span + start;
  float depth;
  if (attack_end >= x) {
    depth = vibrato_.object->attack_vol() * (x - pos_) / (attack_end - pos_);
  } else {
    const float release_start = start + span * (1 - vibrato_.object->release_len());
    depth = x < release_start ? 1.0f
                              : (end - x) * vibrato_.object->release_vol() / (end - release_start);
  }
  return pitch_ + osc * depth;
}

void Note::ResetRapCtrlInfo() { rap_ctrl_info_ = {-1.0f, -1.0f}; }

bool Note::IsEmptyNote() const { return lyric_.isEmpty() && pronouncing_.isEmpty(); }

bool Note::IsBendNote() const {
  return BeginsWithBendMark(lyric_) || BeginsWithBendMark(pronouncing_);
}

void Note::Dump() const {
  LOG(INFO) << lyric_.toStdString() << ", pos " << pos_ << ", dur " << dur_ << " pitch: " << pitch_
            << " py: " << pronouncing_.toStdString();
}

}  // namespace cantiva
