#pragma once

namespace cantiva {

// The piano preview covers these keys; one sample resource ":piano/<key>.mp3" each.
inline constexpr int kFirstPianoKey = 24;
inline constexpr int kLastPianoKey = 95;

// Hands every piano sample to the engine, in ascending key order, from a job on the global
// thread pool; returns at once. A resource that cannot be read is handed over empty.
void StartPianoSampleLoader();

}  // namespace cantiva
