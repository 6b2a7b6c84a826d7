/*
 * Folds overlapping notes into a single melodic line. NoteOn and Release are to be called in tick
 * order, since they close the line's last note at the given tick; Finish then assigns the lyrics
 * and filters. line_ holds the result, while sounding_ and sounding_by_length_ track what is still
 * held and must change together.
 */
#include "works/midi/sung_line_builder.h"

#include <cstdlib>
#include <iterator>

#include "util/pinyin/pinyin.h"
#include "works/midi/midi_constants.h"

namespace cantiva {

namespace {

// Negative, so a note that EndLastAt never reaches fails the dur() > 0 test in Finish.
constexpr int kOpenLength = -1;

void MarkContinuation(Note& note) {
  note.set_lyric(QString::fromUtf8(midi::kContinuationText));
  note.set_pronouncing(QString::fromUtf8(midi::kContinuationText));
}

void SetLyric(Note& note, const QString& text) {
  if (text.isEmpty()) {
    note.set_lyric(QString::fromUtf8(midi::kDefaultLyric));
    note.set_pronouncing(QString::fromUtf8(midi::kDefaultPronunciation));
    return;
  }
  const QString pronunciation = QString::fromUtf8(Pinyin::ToPinyin(text));
  note.set_lyric(text);
  note.set_pronouncing(pronunciation.isEmpty() ? text : pronunciation);
}

}  // namespace

void SungLineBuilder::EndLastAt(int tick) {
  if (line_.isEmpty()) return;
  line_.back()->set_dur(tick - line_.back()->pos());
}

void SungLineBuilder::AppendContinuation(int tick, int pitch) {
  auto note = std::make_shared<Note>(tick, kOpenLength, pitch);
  MarkContinuation(*note);
  line_.append(note);
}

void SungLineBuilder::NoteOn(int tick, int key, int length) {
  auto note = std::make_shared<Note>(tick, kOpenLength, key);
  if (!sounding_.empty()) {
    EndLastAt(tick);
    // Key 60 struck at 0 for 480 and key 64 at 240 leave 60 with a duration of 240 and start 64 as
    // a continuation; struck at 480 instead, 64 begins a new syllable.
    if (sounding_.back().end() != tick) MarkContinuation(*note);
  }
  line_.append(note);
  sounding_.push_back({tick, length, key});
  sounding_by_length_[length].push_back(std::prev(sounding_.end()));
}

// Needs at least one sounding note. The oldest is the starting guess and ties keep the earlier
// note: with 60 and 67 still sounding and 64 released, distances 4 and 3 pick 67.
int SungLineBuilder::FallbackPitch(int tick, int released_key) const {
  int pitch = sounding_.front().key;
  int distance = std::abs(pitch - released_key);
  for (const Sounding& note : sounding_) {
    const bool sounds = note.pos < tick && note.end() > tick;
    if (sounds && std::abs(note.key - released_key) < distance) {
      pitch = note.key;
      distance = std::abs(note.key - released_key);
    }
  }
  return pitch;
}

void SungLineBuilder::Release(int tick, int key, int length) {
  if (sounding_.empty()) return;
  const auto same_length = sounding_by_length_.find(length);
  const bool matched = same_length != sounding_by_length_.end();
  bool newest = false;
  if (matched) {
    std::deque<SoundingList::iterator>& queue = same_length->second;
    const SoundingList::iterator found = queue.front();
    // Must be read before the erase, which invalidates this iterator only; those queued for other
    // notes stay valid because the container is a linked list.
    newest = std::next(found) == sounding_.end();
    sounding_.erase(found);
    queue.pop_front();
    if (queue.empty()) sounding_by_length_.erase(same_length);
  }
  if (!matched || sounding_.empty()) {
    EndLastAt(tick);
  } else if (newest) {
    EndLastAt(tick);
    AppendContinuation(tick, FallbackPitch(tick, key));
  }
}

QList<std::shared_ptr<Note>> SungLineBuilder::Finish(const QStringList& lyrics) {
  if (!lyrics.isEmpty()) {
    for (int i = 0; i < line_.size(); ++i) {
      Note& note = *line_[i];
      // Lyrics are indexed by place in the whole line, so one that lands on a continuation goes
      // unused: for a, b, c with note 1 a continuation, note 2 gets c.
      if (note.lyric() == QLatin1String(midi::kContinuationText)) continue;
      SetLyric(note, i < lyrics.size() ? lyrics[i] : QString());
    }
  }
  QList<std::shared_ptr<Note>> kept;
  for (const auto& note : line_) {
    if (note->dur() > 0) kept.append(note);
  }
  return kept;
}

}  // namespace cantiva
