#pragma once

#include <QString>

namespace cantiva {

class Track;

// What a file dragged over the track view would become, decided by its suffix (compared in
// lower case).
enum class ImportType : int { kAudio = 0, kMidi = 1, kProject = 2, kNone = 3 };

ImportType ImportTypeOfSuffix(const QString& suffix);

// What the drop marker tells the user over a row holding `track` (null: the spare row) for an
// audio or MIDI drag; `flow` marks a rhythm pattern. Empty for other kinds.
QString DropLabel(const Track* track, ImportType kind, bool flow);

// Whether an audio or MIDI drop onto that row imports: the spare row takes both, a singing
// track MIDI only (a rhythm pattern only on a rap track), an audio track audio only.
bool DropAllowed(const Track* track, ImportType kind, bool flow);

}  // namespace cantiva
