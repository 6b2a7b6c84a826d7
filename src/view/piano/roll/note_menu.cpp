/*
 * Builds the note menu from the state at the moment it opens: whether paste is enabled, the breath
 * entry with its label and the note's index are read once and not refreshed. The lambdas hold
 * plain pointers, so `state` and `item` have to outlive the menu.
 */
#include "view/piano/roll/note_menu.h"

#include <QCoreApplication>

#include "view/common/menu/cv_menu.h"
#include "view/piano/roll/piano_state.h"
#include "view/piano/roll/roll_shortcuts.h"
#include "view/piano/roll/sing_note_item.h"
#include "view/undo/clipboard/cv_clip_board.h"

namespace cantiva {

namespace {

// Looks the text up in the "PianoState" context; one without a translation there comes back
// unchanged.
QString Text(const char* text) { return QCoreApplication::translate("PianoState", text); }

}  // namespace

CvMenu* MakeNoteMenu(PianoState* state, SingNoteItem* item) {
  auto* menu = new CvMenu(nullptr, kMenuDefault);
  CvClipBoard* clip = CvClipBoard::instance();
  menu->addAction(Text("剪切"), clip, &CvClipBoard::Cut);
  menu->addAction(Text("复制"), clip, &CvClipBoard::Copy);
  QAction* paste = menu->addAction(Text("粘贴"), clip, &CvClipBoard::Paste);
  paste->setEnabled(clip->clip_type() == CvClipBoard::kClipNotes);
  menu->addAction(Text("克隆"), clip, &CvClipBoard::Clone);
  menu->addAction(Text("删除"), clip, &CvClipBoard::Delete);
  menu->addAction(Text("分割"), clip, &CvClipBoard::Split);
  menu->addAction(Text("量化"), state, &PianoState::QuanTizeSelectedNotes);
  // The action works on `item`, not on the selection; a right press selects the clicked note
  // first, so the lone selected note is this one.
  if (state->OrderSelectedNoteItems().size() == 1) {
    menu->addSeparator();
    const bool has_breath = item->note()->actual_sp_len() > 0;
    menu->addAction(has_breath ? Text("删除呼吸") : Text("添加呼吸"), state,
                    [state, item] { state->AddOrDeleteSp(item); });
  }
  menu->addSeparator();
  menu->addAction(Text("编辑全部歌词"), state,
                  [state] { state->ShowEditLyricDialog(Text("编辑全部歌词"), 0); });
  // Needs an open pattern. The search compares pointers, so an equal note elsewhere in the pattern
  // is not mistaken for this one.
  const int index = static_cast<int>(state->pattern()->notes().indexOf(item->note()));
  menu->addAction(Text("由此编辑歌词"), state,
                  [state, index] { state->ShowEditLyricDialog(Text("由此编辑歌词"), index); });
  menu->addSeparator();
  menu->addAction(Text("升八度"), state,
                  [state] { state->SelectNoteItemMove(0, RollShortcuts::kOctave, true); });
  menu->addAction(Text("降八度"), state,
                  [state] { state->SelectNoteItemMove(0, -RollShortcuts::kOctave, true); });
  return menu;
}

}  // namespace cantiva
