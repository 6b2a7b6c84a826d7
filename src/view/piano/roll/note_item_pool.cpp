/*
 * Reuses items from a stack: Take binds the one given back last, and makes a new item, added to
 * the scene, only when the stack is empty.
 */
#include "view/piano/roll/note_item_pool.h"

#include <QGraphicsScene>

#include "view/piano/roll/sing_note_item.h"

namespace cantiva {

SingNoteItem* NoteItemPool::Take(QGraphicsScene& scene, const std::shared_ptr<const Note>& note) {
  if (spare_.isEmpty()) {
    auto* item = new SingNoteItem(state_, note, nullptr);
    scene.addItem(item);
    return item;
  }
  SingNoteItem* item = spare_.takeLast();
  item->Bind(note);
  return item;
}

void NoteItemPool::Give(SingNoteItem* item) {
  item->Unbind();
  spare_.append(item);
}

}  // namespace cantiva
