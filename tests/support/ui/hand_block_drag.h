#pragma once

class QGraphicsView;

namespace cantiva {
class BasePatternItem;
}

namespace cantiva::test {

// Drags |block| along its row in |view| as a hand does: pressed well inside it, away from the
// edges that trim it, then moved 130 px to the right in 7 steps 20 ms apart, and released.
void DragBlockAtAHandsPace(QGraphicsView* view, const BasePatternItem* block);

}  // namespace cantiva::test
