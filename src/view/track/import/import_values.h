#pragma once

#include <QList>
#include <functional>
#include <memory>

#include "works/bean/work_structure.h"

namespace cantiva {

// Pitch frames of a vocal-to-MIDI result, counted from the start of its source audio.
inline constexpr int kA2mFramesPerSecond = 100;

// The song's tempos after a MIDI file's own replace them: each MIDI tempo at its tick with its
// speed clamped to the song's tempo range, a later one on a taken tick dropped; when the first
// MIDI tempo starts after tick 0, the song's first speed `first_bpm` stays at tick 0.
QList<std::shared_ptr<Tempo>> ImportedTempos(float first_bpm,
                                             const QList<std::shared_ptr<Tempo>>& midi_tempos);

// Writes the pitch of every curve tick from a pitch track of `count` frames in Hz:
// `seconds_of(w)` is the time of curve tick w from the source's start. Frames are
// interpolated linearly; before the first frame the first one holds, past the last frame the
// last one. Reads only frames 0 .. count - 1; nothing is written for an empty track.
void FillPitchFromFrames(QList<float>& curve, const float* hz, int count,
                         const std::function<double(int)>& seconds_of);

}  // namespace cantiva
