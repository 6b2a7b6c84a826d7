#pragma once

#include <QList>
#include <memory>
#include <optional>
#include <vector>

#include "works/bean/note/vibrato.h"

namespace cantiva {

class Note;

// Whether two vibratos have the same nine values.
bool SameVibrato(const Vibrato& a, const Vibrato& b);

// The vibrato tool's commits since the roll was made, note by note: each one's vibrato and the
// pitch values it left in the curve from index `first`. Laid over an edited curve, a vibrato
// cannot be read back from the curve alone; these records tell whether the curve still holds
// what a commit wrote, after an undo, a redo or any other edit of the curve.
class VibratoCommits {
 public:
  void Remember(const std::shared_ptr<const Note>& note, const Vibrato& vibrato, int first,
                QList<float> values);
  // With a commit of `vibrato` to the note on record: whether `curve` still holds the values one
  // of them wrote. Without one: nothing is known.
  std::optional<bool> Holds(const std::shared_ptr<const Note>& note, const Vibrato& vibrato,
                            const QList<float>& curve) const;

 private:
  struct Commit {
    std::weak_ptr<const Note> note;
    Vibrato vibrato;
    int first;
    QList<float> values;
  };

  std::vector<Commit> commits_;
};

}  // namespace cantiva
