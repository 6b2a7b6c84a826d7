#pragma once

#include <memory>

#include "ai/data/quantified_note.h"
#include "ai/data/quantified_score.h"

namespace cantiva {

class Note;
class Pattern;
class Work;

// Turns a singing pattern into a seconds-based, gap-free score of syllables.
class ScoreUtil {
 public:
  // A filled score; an empty score (no syllables, no curves, header filled) when no note
  // can open it; null when `pattern` is not a singing pattern or no syllable came out.
  // The work and the pattern must not change during the call.
  static std::shared_ptr<QuantifiedScore> ParseScore(const std::shared_ptr<const Work>& work,
                                                     const std::shared_ptr<const Pattern>& pattern);
  static std::shared_ptr<QuantifiedNote> CreateCommonNote(const std::shared_ptr<const Note>& note,
                                                          double duration, double consonant_time,
                                                          double breath_time, bool use_rap_pitch);
};

}  // namespace cantiva
