#pragma once

namespace cantiva {

// The tool of a parameter panel. The canvas edits with the pen, the eraser and the fader; it
// accepts the anchor and rap tools and does nothing with them.
enum ToolType : int {
  kToolPen = 0,
  kToolErase = 1,
  kToolFader = 2,
  kToolAnchor = 3,
  kToolRap = 4,
};

}  // namespace cantiva
