#pragma once

#include <QList>
#include <QObject>
#include <QRect>
#include <memory>

#include "works/bean/note/note.h"

namespace cantiva {

class PianoState;

// The melody of the first-use note tutorial: writes a short melody with one note left out into
// a singing pattern, opens it zoomed on the melody and reports where the missing note belongs;
// later inserts that note as one undoable step.
//
// Every run builds its notes afresh from the melody table, so a second run never puts one note
// object into two patterns.
class NoteGuideOp : public QObject {
  Q_OBJECT

 public:
  NoteGuideOp(PianoState* state, QObject* parent);

  // The note the latest run left out (null before the first run).
  const std::shared_ptr<Note>& guide_op_note() const { return guide_note_; }

  // The guide note's highlight in the editor's coordinates at the roll's current zoom.
  QRect GuideNoteRect() const;

 public slots:
  void StartGuide();
  void InsertGuideNote();

 private:
  // Fresh notes of the melody table and a fresh guide note.
  void InitNotes();

  PianoState* state_;
  QList<std::shared_ptr<Note>> melody_notes_;
  std::shared_ptr<Note> guide_note_;
};

}  // namespace cantiva
