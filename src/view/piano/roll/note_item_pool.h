#pragma once

#include <QList>
#include <memory>

#include "works/bean/note/note.h"

class QGraphicsScene;

namespace cantiva {

class PianoState;
class SingNoteItem;

// The note items of the roll's scene, made once and used again. An item whose note leaves the
// roll (a deletion, an undone paste, another pattern opened) is unbound, hidden and kept in the
// scene for the next note that needs one, so that pasting, undoing and switching patterns of
// thousands of notes neither delete nor make items, nor add them to the scene one by one.
//
// The scene owns every item, the kept ones too: once it has deleted its items, Forget drops
// the pool's list of them.
class NoteItemPool {
 public:
  explicit NoteItemPool(PianoState* state) : state_(state) {}

  // An item showing `note`, not yet placed: a kept one bound to it, or a new one added to
  // `scene`.
  SingNoteItem* Take(QGraphicsScene& scene, const std::shared_ptr<const Note>& note);
  // Unbinds and hides `item`, which stays in its scene for a later Take.
  void Give(SingNoteItem* item);
  void Forget() { spare_.clear(); }

 private:
  PianoState* state_;
  QList<SingNoteItem*> spare_;
};

}  // namespace cantiva
