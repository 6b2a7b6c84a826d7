#pragma once

namespace cantiva {

class AudioBridge;
class SongEdits;
class SongFixtureAccess;
class SongOpening;

// The proof a caller needs to reach the open song for writing. Only the song's writers can
// make one: SongEdits, which every edit goes through, and SongOpening, which prepares a newly
// opened song before anything edits it. Everyone else reads the song as a const Work,
// so a write around SongEdits does not compile.
class SongWriteKey {
 private:
  SongWriteKey() = default;

  // Gives the song the engine's ids as it mirrors it into the engine, and retimes the song's
  // patterns after a tempo edit, beside the edit layer's own writes.
  friend class AudioBridge;
  friend class SongEdits;
  friend class SongOpening;
  // Tests, benchmarks and the widget gallery build their made-up songs in place.
  friend class SongFixtureAccess;
};

}  // namespace cantiva
