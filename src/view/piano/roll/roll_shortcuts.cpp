/*
 * Binds the piano roll's keys to edits of the selected notes and keeps them enabled only when they
 * apply. The pitch and step keys follow the scene's selection through RefreshSelectionKeys,
 * quantize follows the recording status, and the lyric key is off while a lyric is being edited.
 * The handlers read the selection when the key is pressed, so no copy of it is kept here.
 */
#include "view/piano/roll/roll_shortcuts.h"

#include <QShortcut>

#include "view/actions/action_binding.h"
#include "view/edit/audio/audio_control.h"
#include "view/piano/roll/edit_word_manager.h"
#include "view/piano/roll/piano_scene.h"
#include "view/piano/roll/piano_state.h"
#include "view/piano/roll/sing_note_item.h"

namespace cantiva {

RollShortcuts::RollShortcuts(PianoState* state, QWidget* view)
    : QObject(view), state_(state), view_(view) {
  enter_ = AddKey(ActionId::kEditLyric, &RollShortcuts::EditFirstSelectedLyric);
  quantize_ = BindShortcut(ActionId::kQuantize, view_);
  connect(quantize_, &QShortcut::activated, state_, &PianoState::QuanTizeSelectedNotes);
  AddKey(ActionId::kBreath, &RollShortcuts::ToggleBreath);
  // Each pair gives the change in pitch for one press, with a positive step for the up keys.
  const struct {
    ActionId action;
    int pitch_step;
  } pitch_keys[] = {{ActionId::kPitchUp, 1},
                    {ActionId::kOctaveUp, kOctave},
                    {ActionId::kPitchDown, -1},
                    {ActionId::kOctaveDown, -kOctave}};
  for (const auto& key : pitch_keys) {
    QShortcut* shortcut = BindShortcut(key.action, view_);
    connect(shortcut, &QShortcut::activated, this,
            [this, step = key.pitch_step] { state_->SelectNoteItemMove(0, step, true); });
    selection_keys_.append(shortcut);
  }
  selection_keys_.append(AddKey(ActionId::kStepLeft, &RollShortcuts::StepLeft));
  selection_keys_.append(AddKey(ActionId::kStepRight, &RollShortcuts::StepRight));

  EditWordManager* editor = EditWordManager::instance();
  connect(editor, &EditWordManager::EditModeChanged, this,
          [this, editor] { enter_->setEnabled(!editor->isEditMode()); });
  AudioControl* control = AudioControl::instance();
  // The signal reports later changes only, so the starting state is set by hand.
  quantize_->setEnabled(control->CanEnableShortCut());
  connect(control, &AudioControl::MidiRecordStatus, this,
          [this, control] { quantize_->setEnabled(control->CanEnableShortCut()); });
  connect(state_->scene(), &QGraphicsScene::selectionChanged, this,
          &RollShortcuts::RefreshSelectionKeys);
  // Sets the starting state of the keys collected above; it has to come after the last append, or
  // the keys added later would stay enabled with nothing selected.
  RefreshSelectionKeys();
}

QShortcut* RollShortcuts::AddKey(ActionId action, void (RollShortcuts::*handler)()) {
  QShortcut* shortcut = BindShortcut(action, view_);
  connect(shortcut, &QShortcut::activated, this, handler);
  return shortcut;
}

void RollShortcuts::RefreshSelectionKeys() {
  const bool selected = state_->HasSelectedNoteItem();
  for (QShortcut* shortcut : std::as_const(selection_keys_)) shortcut->setEnabled(selected);
}

void RollShortcuts::EditFirstSelectedLyric() {
  const QList<SingNoteItem*> selected = state_->OrderSelectedNoteItems();
  if (selected.isEmpty()) return;
  EditWordManager* editor = EditWordManager::instance();
  // Edit mode goes on before the editor receives its item, and the note's position is updated
  // last.
  editor->setIsEditMode(true);
  editor->SetEditItem(selected.front()->edit_lyric());
  selected.front()->UpdatePosition();
}

void RollShortcuts::ToggleBreath() {
  const QList<SingNoteItem*> selected = state_->OrderSelectedNoteItems();
  // Does nothing unless exactly one note is selected.
  if (selected.size() == 1) state_->AddOrDeleteSp(selected.front());
}

void RollShortcuts::StepLeft() { StepSelection(-1, true); }

void RollShortcuts::StepRight() { StepSelection(1, false); }

// With one note selected, the selection moves to the neighbouring note and no note changes. With
// several, the notes themselves move by one grid cell in the direction of step.
void RollShortcuts::StepSelection(int step, bool snap) {
  const QList<QGraphicsItem*> listed = state_->scene()->selectedItems();
  QList<SingNoteItem*> selected;
  for (QGraphicsItem* item : listed) {
    // The scene's selection can hold items of other kinds, which the cast drops.
    if (auto* note_item = dynamic_cast<SingNoteItem*>(item)) selected.append(note_item);
  }
  if (selected.isEmpty()) return;
  if (selected.size() == 1) {
    const auto& notes = state_->pattern()->notes();
    const qsizetype index = notes.indexOf(selected.front()->note());
    const qsizetype target = index + step;
    // Of five notes, index 4 with step 1 gives target 5 and the key does nothing. A note that
    // isn't found has index -1, which step 1 would turn into the valid target 0, so index needs
    // its own test.
    if (index < 0 || target < 0 || target >= notes.size()) return;
    SingNoteItem* neighbour = state_->NoteItemOf(notes.at(target));
    if (neighbour == nullptr) return;
    selected.front()->setSelected(false);
    neighbour->setSelected(true);
    return;
  }
  // The cell size is looked up at one selected note and used for the whole group: with a cell of
  // 120 ticks, a left step moves them all by -120.
  const int cell =
      state_->scene()->CellTicksAt(state_->NoteTickToScene(selected.front()->note()->pos()));
  state_->SelectNoteItemMove(step * cell, 0, snap);
}

}  // namespace cantiva
