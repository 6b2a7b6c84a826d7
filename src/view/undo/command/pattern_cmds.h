#pragma once

#include <QString>

#include "view/undo/command/pattern_value_cmd.h"
#include "works/bean/pattern/audio_pattern.h"

namespace cantiva {

struct PatternGeometry {
  int real_pos = 0;
  int real_dur = 0;
  int play_pos = 0;
  int play_dur = 0;
};

// Moves or trims a pattern: its origin and length and its audible window, all four at once.
// The engine plays the new window and the block follows; on a rap track the notes' rap
// pitches follow the key at their new bars.
class PatternGeometryCmd : public PatternValueCmd<PatternGeometry> {
 public:
  PatternGeometryCmd(std::shared_ptr<const Pattern> pattern, QUndoCommand* parent = nullptr);
  void SetBefore(int real_pos, int real_dur, int play_pos, int play_dur) {
    before_ = {real_pos, real_dur, play_pos, play_dur};
  }
  void SetAfter(int real_pos, int real_dur, int play_pos, int play_dur) {
    after_ = {real_pos, real_dur, play_pos, play_dur};
  }

 protected:
  void Apply(const PatternGeometry& geometry) override;
};

class PatternNameCmd : public PatternValueCmd<QString> {
 public:
  PatternNameCmd(std::shared_ptr<const Pattern> pattern, QUndoCommand* parent = nullptr);

 protected:
  void Apply(const QString& name) override;
};

// An audio pattern's pitch shift in semitones, heard at once.
class PatternToneCmd : public PatternValueCmd<float, AudioPattern> {
 public:
  PatternToneCmd(std::shared_ptr<const AudioPattern> pattern, QUndoCommand* parent = nullptr);

 protected:
  void Apply(const float& pitch) override;
};

// The pattern's mute flag, heard at once.
class PatternMuteCmd : public PatternValueCmd<bool> {
 public:
  PatternMuteCmd(std::shared_ptr<const Pattern> pattern, QUndoCommand* parent = nullptr);

 protected:
  void Apply(const bool& mute) override;
};

}  // namespace cantiva
