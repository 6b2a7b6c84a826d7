#pragma once

#include <QColor>

// Colours and sizes of the editor canvas: the grid, the ruler, the playhead and the scroll bars.
namespace cantiva::theme::canvas {

// Grid lines of the scene and the ticks of the ruler.
inline constexpr QRgb kGridLine = 0x3F4244;
// Dash pattern of the grid-cell lines, in pen widths: 3 on, 6 off.
inline constexpr double kGridCellDashOn = 3;
inline constexpr double kGridCellDashOff = 6;
// Grid lines are never drawn closer than this.
inline constexpr double kGridMinSpacing = 20;

// Ruler.
inline constexpr int kRulerHeight = 35;
inline constexpr int kLoopLaneHeight = 15;
inline constexpr QRgb kRulerLoopLane = 0x25282B;
inline constexpr QRgb kRulerBody = 0x101216;
inline constexpr QRgb kRulerText = 0xE9E9E9;
inline constexpr int kRulerFontPointSize = 9;
// Bar numbers: baseline origin 6 px right of the bar line, at y 25.
inline constexpr int kBarNumberOffsetX = 6;
inline constexpr int kBarNumberBaseline = 25;
// Two bar numbers never come closer than this.
inline constexpr double kBarNumberGap = 8;
// Beat and grid-cell ticks rise this far from the ruler's bottom.
inline constexpr int kRulerMinorTickHeight = 14;
inline constexpr QRgb kLoopRegionOn = 0xFF3A3A;
inline constexpr QRgb kLoopRegionHover = 0xE9E9E9;
inline constexpr QRgb kLoopRegionOff = 0x5B5D60;
inline constexpr QRgb kLoopHandleOn = 0xFF9797;
inline constexpr QRgb kLoopHandleHover = 0x5B5D60;
inline constexpr QRgb kLoopHandleOff = 0xE9E9E9;
// The handles are triangles this long; their hit areas are 4 x 30 around the loop edges.
inline constexpr double kLoopHandleLength = 12;
inline constexpr double kLoopHandleHitWidth = 4;
inline constexpr double kLoopHandleHitHeight = 30;
// The bar marking a dragged loop edge.
inline constexpr int kLoopDragMarkWidth = 2;

// Playhead.
inline constexpr double kPlayheadOpacity = 0.5;
inline constexpr double kPlayheadHeadWidth = 16;
inline constexpr double kPlayheadHeadTop = 18;
inline constexpr double kPlayheadHeadBottom = 34;
inline constexpr QRgb kLastPlayMarker = 0xFF3A3A;
inline constexpr double kLastPlayDashOn = 5;
inline constexpr double kLastPlayDashOff = 3;
inline constexpr int kLastPlayMarkerTop = 30;

// Scroll bars.
inline constexpr int kScrollBarThickness = 8;
inline constexpr int kScrollBarHintLength = 10;
inline constexpr int kScrollBarVerticalHintLength = 50;
inline constexpr QRgb kScrollBarSlider = 0x535659;
inline constexpr double kScrollBarOutlineOpacity = 0.2;
// Grip lines across a zoomable slider sit this far inside thickness / 2 from each end, and are
// drawn only when the slider is at least this much longer than the bar is thick.
inline constexpr int kScrollBarGripInset = 4;
inline constexpr int kScrollBarGripMinExtra = 9;
// Space between a custom bar and the view's frame.
inline constexpr int kScrollBarInset = 4;

// The track view's horizontal bar with its overview of the patterns.
inline constexpr int kOverviewBarHeight = 30;
// The band below the track view's rows that holds the overview strip and its insets.
inline constexpr int kOverviewBand = kOverviewBarHeight + 2 * kScrollBarInset;
inline constexpr int kOverviewInset = 3;
inline constexpr double kOverviewOutlineWidth = 1.5;
inline constexpr double kOverviewFillAlpha = 0.12;
inline constexpr double kOverviewRadius = 2;
inline constexpr int kOverviewHandleWidth = 6;
inline constexpr int kOverviewHandleHeight = 22;
inline constexpr int kOverviewHandleTop = 4;

}  // namespace cantiva::theme::canvas
