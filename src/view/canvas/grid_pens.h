#pragma once

#include <QPen>

namespace cantiva::canvas {

// The pens of the grid, shared by the scene and the ruler: solid for bars and beats, dashed
// for grid cells.
QPen SolidGridPen();
QPen CellGridPen();

}  // namespace cantiva::canvas
