#pragma once

#include <QList>
#include <QObject>

#include "view/actions/editor_action.h"

class QShortcut;
class QWidget;

namespace cantiva {

class PianoState;

// The keys of the roll's view (the editor actions of the roll's context), active only while
// the view has the focus: Return opens the lyric editor on the first selected note, K
// quantizes, V adds or removes a breath, Up and Down (with Shift an octave) move the
// selection's pitch, and Left and Right step the selection of a lone note or move several
// notes by a grid cell. The selection keys are
// enabled only while notes are selected, Return only outside lyric editing, K only while no
// MIDI recording is prepared or running and the on-screen keyboard is hidden.
class RollShortcuts : public QObject {
  Q_OBJECT

 public:
  static constexpr int kOctave = 12;

  RollShortcuts(PianoState* state, QWidget* view);

 private:
  QShortcut* AddKey(ActionId action, void (RollShortcuts::*handler)());
  void RefreshSelectionKeys();
  void EditFirstSelectedLyric();
  void ToggleBreath();
  void StepLeft();
  void StepRight();
  // Steps a lone selected note's selection `step` notes along the pattern, or moves several
  // selected notes by a grid cell that way.
  void StepSelection(int step, bool snap);

  PianoState* state_;
  QWidget* view_;
  QShortcut* enter_;
  QShortcut* quantize_;
  QList<QShortcut*> selection_keys_;
};

}  // namespace cantiva
