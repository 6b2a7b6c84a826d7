#pragma once

#include <QLabel>
#include <QPoint>
#include <initializer_list>

#include "roll_fixture.h"
#include "song_builder.h"
#include "view/common/toast/cv_toast.h"
#include "view/piano/roll/sing_note_item.h"

namespace cantiva::test {

// The roll with the open pattern zoomed to one pixel per tick, its start 100 px into the
// viewport, a toast of the test's own and the view focused in an active window (its keys
// fire). The other areas' clipboard predicates answer "nothing selected".
class RollEditTest : public RollTest {
 protected:
  static constexpr double kPixelsPerTick = 1.0;

  RollEditTest();

  // Opens the pattern holding these notes.
  void OpenWith(const QList<NoteFields>& notes);
  // Empties the pattern and opens it again with these notes.
  void Reopen(const QList<NoteFields>& notes);
  void OpenPattern(const std::shared_ptr<SingTrack>& track,
                   const std::shared_ptr<SingPattern>& pattern);
  SingNoteItem* Item(int index) const;
  void Select(std::initializer_list<int> indexes);
  // The viewport point over a tick of the open pattern, in the middle of the pitch's row.
  QPoint At(double note_tick, int pitch) const;
  // Press, one move and release of the left button.
  void Drag(const QPoint& from, const QPoint& to);
  void Key(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
  // The text the toast shows ("" when none).
  QString Toast() const;
  float PitchCurve(int index) const;

  CvToast toast_;
  ScopedInstanceOverride<CvToast> scoped_toast_{&toast_};
  std::shared_ptr<SingPattern> open_;
};

}  // namespace cantiva::test
