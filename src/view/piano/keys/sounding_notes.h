#pragma once

#include <QHash>
#include <memory>

#include "works/bean/note/note.h"
#include "works/bean/work.h"

namespace cantiva {

// The note of each singing track that sounds while a take runs, so the user hears the melody
// they record against. Transient: only the recorder keeps it, keyed by track identity; the song
// never holds it.
class SoundingNotes {
 public:
  // Starts the note under |tick| on each singing track that sounds none, and stops a track's
  // note once a later note is reached after its end.
  void PlayBackTime(const Work& work, int tick);
  // Forgets every sounding note without stopping it (the engine's MIDI state is reset after).
  void Clear() { sounding_.clear(); }

 private:
  QHash<int64_t, std::shared_ptr<const Note>> sounding_;
};

}  // namespace cantiva
