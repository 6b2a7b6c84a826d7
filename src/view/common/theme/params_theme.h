#pragma once

#include <QColor>
#include <QSize>

// Colours and sizes of the parameter panels under the piano roll: the stack, the label column,
// the curve canvas and the tool bar.
namespace cantiva::theme::params {

// The stack and its panels.
inline constexpr int kPanelContainerHeight = 150;
inline constexpr int kToolBarHeight = 30;
// As wide as the piano roll's key strip above it: a canvas column is the roll viewport's x.
inline constexpr int kLabelColumnWidth = 83;
inline constexpr int kBottomBarHeight = 20;
inline constexpr int kMinPanelHeight = 30;
// How close to a panel's top edge the pointer must be to resize it.
inline constexpr int kResizeGrip = 3;
inline constexpr int kMaxPanels = 3;
inline constexpr QSize kLabelImageSize{34, 16};

// The canvas.
inline constexpr QRgb kLineColor = 0xE6FF47;
inline constexpr QRgb kMidLine = 0xE9E9E9;
inline constexpr double kMidLineOpacity = 0.4;
inline constexpr double kWarningLineOpacity = 0.4;
inline constexpr double kWarningLineFraction = 0.15;
inline constexpr int kWarningDash = 4;
inline constexpr double kNoteLineOpacity = 0.5;
inline constexpr int kPreviewFillAlpha = 0x1A;
inline constexpr QRgb kReferenceLine = 0xC0C0C0;
inline constexpr QRgb kFaderLine = 0xFFFFFF;
inline constexpr int kFaderHandleSide = 8;
inline constexpr QRgb kFaderHandleIdle = 0x000000;

// The rap view.
inline constexpr double kRapAreaOpacity = 0.2;
inline constexpr int kRapLineWidth = 2;
inline constexpr QRgb kRapUserLine = 0xFF3A3A;
inline constexpr QRgb kRapServiceLine = 0xFFFFFF;
inline constexpr int kRapDotSide = 10;
inline constexpr QRgb kRapDragText = 0x808080;
inline constexpr int kRapLeftTextOffset = 30;
inline constexpr int kRapRightTextOffset = 5;
inline constexpr double kRapSweepOpacity = 0.2;

// Cursors of the canvas's tools.
inline constexpr int kCursorSide = 24;
inline constexpr int kCursorHotX = 6;
inline constexpr int kCursorHotY = 20;

}  // namespace cantiva::theme::params
