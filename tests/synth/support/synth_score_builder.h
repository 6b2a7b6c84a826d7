#pragma once

#include <vector>

#include "fastspeech_singing_v3.pb.h"

namespace cantiva::test {

// One note of a test score: start frame and MIDI pitch.
struct ScoreNote {
  int frame = 0;
  int pitch = 0;
};

// A syllable: its note and slur continuations, and its phone ids (three for a sung syllable,
// {3} for a silence, {4} for a breath).
struct ScoreSyllable {
  std::vector<ScoreNote> notes;
  std::vector<int> phone_ids;
};

Nesko::Singing::ScoreTemplate MakeScore(const std::vector<ScoreSyllable>& syllables);

// A fragment as fragment building makes one: a silence from `first_frame`, then sung syllables
// of `frames_each` frames at the given pitches starting 40 frames later, and a closing silence.
Nesko::Singing::ScoreTemplate MakeSungScore(const std::vector<int>& pitches, int frames_each,
                                            int first_frame = 0);

// The wave request a client sends after the two metadata calls: their per-frame values cut or
// padded to `frame_count`, in `format`.
Nesko::Singing::SingingRequest MakeWaveRequest(const Nesko::Singing::ScoreTemplate& score,
                                               const Nesko::Singing::MetadataReply& base,
                                               const Nesko::Singing::MetadataReply& addition,
                                               int frame_count, const char* format);

}  // namespace cantiva::test
