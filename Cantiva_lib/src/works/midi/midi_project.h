#pragma once

#include <QList>
#include <QString>
#include <memory>

#include "works/bean/pattern/sing_pattern.h"
#include "works/bean/work_structure.h"

namespace cantiva {

// What a MIDI file brings into the song: its tempo changes in the order read (track by
// track), one singing pattern per MIDI track that holds a sung line, and the name of the MIDI
// track of each pattern. Entry i of track_names names pattern i; it is empty when that MIDI
// track carries no name (a track's first name event counts).
struct MidiProject {
  QList<std::shared_ptr<Tempo>> tempos;
  QList<std::shared_ptr<SingPattern>> patterns;
  QList<QString> track_names;
};

}  // namespace cantiva
