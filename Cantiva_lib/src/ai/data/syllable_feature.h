#pragma once

#include <QByteArray>
#include <QList>
#include <cstdint>
#include <memory>

namespace cantiva::aiv3 {
class ProtoNote;
class ProtoSyllable;
}  // namespace cantiva::aiv3

namespace cantiva {

// One note of a fragment on the 200 frames per second clock.
class NoteFeature {
 public:
  NoteFeature(int start_frame_index, int pitch)
      : start_frame_index_(start_frame_index), pitch_(pitch) {}

  double GetStartInSec() const;
  void Serialize(aiv3::ProtoNote* note) const;

  int start_frame_index_;
  // MIDI key; 0 for a silence or breath.
  int pitch_;
  QByteArray lyric_;
  // Rap timing (seconds, fragment time) and pitch (Hz, -1 = none).
  float start_time_in_sec_ = 0;
  float end_time_in_sec_ = 0;
  int tone_ = 1;
  float left_pitch_ = -1;
  float right_pitch_ = -1;
};

// One syllable: its note and slur continuations, and its phone ids (three for a sung
// syllable, one for silence or breath).
class SyllableFeature {
 public:
  static constexpr int kSilencePhone = 3;
  static constexpr int kBreathPhone = 4;

  bool Empty() const;
  bool EmptyOrSp() const;
  double GetStartInSec() const;
  void Serialize(aiv3::ProtoSyllable* syllable) const;

  QList<std::shared_ptr<NoteFeature>> notes_;
  QList<int32_t> phone_ids_;
  // Frames; 0 or less keeps the service's phone timing.
  int32_t consonant_duration_ = 0;
  // The song note the syllable comes from (0 for silence and breath).
  int64_t note_id_ = 0;
};

}  // namespace cantiva
