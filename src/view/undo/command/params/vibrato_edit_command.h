#pragma once

#include <memory>

#include "view/undo/command/cv_undo_cmd.h"
#include "works/bean/note/note.h"
#include "works/bean/note/vibrato.h"

namespace cantiva {

// An edit of a note's vibrato: redo copies the after values into the note's own vibrato, undo
// the before values. The vibrato's effect on the pitch curve is a curve edit of its own in the
// same composite. The piano roll in use, if any, is repainted.
class VibratoEditCommand : public CvUndoCmd {
 public:
  // Takes over the two vibrato objects.
  VibratoEditCommand(std::shared_ptr<const Note> note, std::shared_ptr<Vibrato> before,
                     std::shared_ptr<Vibrato> after, QUndoCommand* parent = nullptr);

  void undo() override;
  void redo() override;

 private:
  void Apply(const std::shared_ptr<const Vibrato>& vibrato) const;

  std::shared_ptr<const Note> note_;
  std::shared_ptr<Vibrato> before_;
  std::shared_ptr<Vibrato> after_;
};

}  // namespace cantiva
