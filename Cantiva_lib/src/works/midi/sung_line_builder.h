#pragma once

#include <QList>
#include <QStringList>
#include <deque>
#include <list>
#include <memory>
#include <unordered_map>

#include "works/bean/note/note.h"

namespace cantiva {

// Reduces the notes of one MIDI track to the one line a singing pattern holds. A note struck
// while others sound cuts the line and continues it ("-"), unless the newest sounding note
// ends just there; when the newest sounding note stops under older ones, the line falls back
// to the sounding pitch nearest the released key. Ticks are song ticks.
class SungLineBuilder {
 public:
  // `length` is the scheduled length of the note (the ticks to its paired release).
  void NoteOn(int tick, int key, int length);
  // `length` is the ticks to the paired note-on; the sounding note of that length stops.
  void Release(int tick, int key, int length);
  // Lyric i goes to line note i when it is not a continuation (none when `lyrics` is empty);
  // then notes of no length (never closed, or zero-length) are dropped.
  QList<std::shared_ptr<Note>> Finish(const QStringList& lyrics);

 private:
  struct Sounding {
    int pos;
    int length;
    int key;
    int64_t end() const { return int64_t{pos} + length; }
  };

  using SoundingList = std::list<Sounding>;

  void EndLastAt(int tick);
  int FallbackPitch(int tick, int released_key) const;
  void AppendContinuation(int tick, int pitch);

  QList<std::shared_ptr<Note>> line_;
  // The sounding notes in the order they began, and the same notes by their length, each
  // queue in that order: a release finds the first sounding note of its length at once, however
  // many sound.
  SoundingList sounding_;
  std::unordered_map<int, std::deque<SoundingList::iterator>> sounding_by_length_;
};

}  // namespace cantiva
