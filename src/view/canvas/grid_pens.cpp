/*
 * Builds both grid pens from one base, so a change to the solid pen's colour or width carries over
 * to the dashed one.
 */
#include "view/canvas/grid_pens.h"

#include "view/common/theme/canvas_theme.h"

namespace cantiva::canvas {

namespace tc = theme::canvas;

QPen SolidGridPen() {
  QPen pen{QColor(tc::kGridLine)};
  pen.setWidth(1);
  return pen;
}

QPen CellGridPen() {
  QPen pen = SolidGridPen();
  // Qt measures dashes in pen widths, so at width 1 these lengths are pixels.
  pen.setDashPattern({tc::kGridCellDashOn, tc::kGridCellDashOff});
  return pen;
}

}  // namespace cantiva::canvas
