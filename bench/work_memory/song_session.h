#pragma once

#include <QString>

namespace cantiva::bench {

// What one editing session cost in resident memory (MiB): after start-up with an empty work
// open, at the peak of the whole run, and once the song was closed by opening an empty work
// again; with the size of the song's sung audio as 16-bit PCM at the engine's rate.
struct SessionMemory {
  double started_mib = 0.0;
  double peak_mib = 0.0;
  double closed_mib = 0.0;
  double sung_pcm16_mib = 0.0;
};

// In this process, as the editor does it without its windows: starts the hub with its
// rendering pipeline pointed at the synthesis service at `endpoint`, the engine on the virtual
// device (paced by hand) and the undo history; opens an empty work, then `song`; sings all of
// it, plays its first `play_seconds`, and opens an empty work again. An empty text and the
// figures, or what went wrong.
QString RunSongSession(const QString& song, const QString& endpoint, double play_seconds,
                       SessionMemory* memory);

}  // namespace cantiva::bench
