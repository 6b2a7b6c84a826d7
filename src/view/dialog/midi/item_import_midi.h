#pragma once

#include <QWidget>
#include <memory>

#include "view/dialog/midi/simple_midi_track.h"

namespace cantiva {

// One row of the MIDI import list: a check box (checked at first) that writes straight into
// its SimpleMidiTrack, the track name and the note count.
class ItemImportMidi : public QWidget {
  Q_OBJECT

 public:
  ItemImportMidi(std::shared_ptr<SimpleMidiTrack> track, QWidget* parent);

 public slots:
  void check(bool checked);

 private:
  std::shared_ptr<SimpleMidiTrack> track_;
};

}  // namespace cantiva
