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

}  // namespace cantiva
