/*
 * Derives a syllable's properties from its notes: the duration is summed over the notes, while id,
 * times and emptiness come from the front one, so the head note has to stay first in notes_. A
 * syllable without notes yields zeros.
 */
#include "ai/data/quantified_note.h"

#include <algorithm>

#include "works/bean/note/note.h"

namespace cantiva {

QuantifiedNote::QuantifiedNote(int key, double duration, QString lyric, QString pronouncing)
    : key_index_(std::min(key, kMaxKey)),
      duration_(duration),
      lyric_(std::move(lyric)),
      pronouncing_(std::move(pronouncing)) {}

bool QuantifiedNote::Empty() const { return lyric_.isEmpty() && pronouncing_.isEmpty(); }

bool QuantifiedNote::IsBendNote() const {
  // Either text is enough: a note with the lyric "la" and the pronunciation "-" still continues
  // the syllable.
  return BeginsWithBendMark(lyric_) || BeginsWithBendMark(pronouncing_);
}

double QuantifiedSyllable::Duration() const {
  double sum = 0;
  for (const auto& note : notes_) sum += note->duration();
  return sum;
}

// A syllable without notes counts as a silence too.
bool QuantifiedSyllable::Empty() const { return notes_.isEmpty() || notes_.front()->Empty(); }

int64_t QuantifiedSyllable::node_id() const {
  return notes_.isEmpty() ? 0 : notes_.front()->note_id();
}

double QuantifiedSyllable::consonant_time() const {
  return notes_.isEmpty() ? 0 : notes_.front()->consonant_time();
}

double QuantifiedSyllable::breath_time() const {
  return notes_.isEmpty() ? 0 : notes_.front()->breath_time();
}

double QuantifiedSyllable::silent_time() const {
  return notes_.isEmpty() ? 0 : notes_.front()->silent_time();
}

}  // namespace cantiva
