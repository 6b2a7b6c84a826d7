#pragma once

#include <QObject>

namespace cantiva {

// The one step that takes a newly opened work into the editor, before anything edits it. The
// song gets what the editors cannot work without (a tempo of 120 BPM, a 4/4 time signature and
// no key at its start when it lacks them, a loop whose start does not lie after its end) and the
// last-play preference; the undo history of the work left behind is emptied; then Opened tells
// whoever follows the song, above all the engine bridge, which puts it into the engine.
//
// User-interface thread only.
class SongOpening : public QObject {
  Q_OBJECT

 public:
  static SongOpening* instance();

  // Takes the current work of the edit session as newly opened; does nothing without one.
  void Open();

 signals:
  // The opened work is ready to be followed: filled in, with an empty undo history.
  void Opened();
};

}  // namespace cantiva
