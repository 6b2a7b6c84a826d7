#pragma once

#include <QString>
#include <functional>
#include <memory>

#include "works/midi/midi_project.h"

class QObject;
class QWidget;

namespace cantiva {

// What reading a MIDI file for an import gave: the project (null when the file is no readable
// MIDI file or is refused) and, for a refusal by the reader's counts, which.
using MidiFileRead =
    std::function<void(const std::shared_ptr<MidiProject>& result, const QString& refusal)>;

// A file up to this size is read at once: it takes well under a frame.
inline constexpr qint64 kMidiBytesReadInPlace = 256 * 1024;
// A larger one shows its progress after this long.
inline constexpr int kMidiReadProgressDelayMs = 300;

// Reads the MIDI file at |path| for an import, its patterns placed at |tick|. A file of up to
// kMidiBytesReadInPlace is read at once and |done| called before this returns. A larger one is
// read on the global thread pool, so a huge or hostile file never holds the window, while a
// progress dialog over |parent| with a cancel button shows after kMidiReadProgressDelayMs;
// |done| then runs on the user-interface thread once the file is read, unless the user
// cancelled or |context| was destroyed first. The reading takes copies only: it never reads the
// song.
void ReadMidiFileForImport(const QString& path, int tick, QWidget* parent, QObject* context,
                           MidiFileRead done);

}  // namespace cantiva
