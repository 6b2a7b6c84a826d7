#pragma once

#include <QList>

namespace cantiva {

class BasePatternItem;
class PatternBlockHost;

// What a block drag is doing; every selected block enters kPressed on a left press, and the
// pressed block decides the gesture once the pointer has moved far enough.
enum class PatternDragMode : int {
  kNone = 0,
  kPressed = 1,
  kLeftClip = 2,
  kRightClip = 3,
  kMove = 4,
};

namespace pattern_drag {

// The shortest played part a trim leaves: one quarter note.
inline constexpr int kMinPlayTicks = 480;
// How close to a block's edge, in pixels, a press or the pointer counts as on the edge.
inline constexpr double kEdgeGripPixels = 4;

// The scene's selected blocks in the scene's order.
QList<BasePatternItem*> SelectedBlocks(const PatternBlockHost& host);

}  // namespace pattern_drag
}  // namespace cantiva
