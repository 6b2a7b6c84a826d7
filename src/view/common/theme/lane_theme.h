#pragma once

#include <QColor>

// Colours and sizes of the song lanes above the track rows and of their header column.
namespace cantiva::theme::lanes {

// Every lane is this high; the first shown lane starts this far below the top of the scene.
inline constexpr int kLaneHeight = 32;
inline constexpr int kTopMargin = 2;
// The area's height animations (opening, closing, one lane shown or hidden).
inline constexpr int kAnimationMs = 150;

// Segments of the tempo, time-signature and key lanes.
inline constexpr QRgb kSegment = 0xFFFFFF;
inline constexpr double kSegmentOpacity = 0.12;
inline constexpr double kSegmentDraggedOpacity = 0.4;
inline constexpr double kLabelHoveredOpacity = 0.5;
inline constexpr double kStartLineOpacity = 0.5;
inline constexpr int kLabelPointSize = 11;
// The label starts this far right of the segment start; the segment must be wider than the
// label by as much to show it.
inline constexpr int kLabelInset = 15;
// A press between these two offsets from the segment start is on the label zone.
inline constexpr int kLabelZoneLeft = 15;
inline constexpr int kLabelZoneRight = 50;
inline constexpr double kSegmentHintPointSize = 9.3;

// Mark flags: 48 px wide, 16 px high around the lane's middle, slanted in at the right.
inline constexpr int kFlagWidth = 48;
inline constexpr int kFlagHalfHeight = 8;
inline constexpr double kFlagSlantX = 38.4;
inline constexpr QRgb kFlag = 0xFFFFFF;
inline constexpr QRgb kFlagOpened = 0xFF3A3A;
inline constexpr QRgb kFlagOutline = 0x000000;
inline constexpr double kFlagShadeOpacity = 0.25;
inline constexpr int kFlagTextPixelSize = 9;
inline constexpr int kFlagTextInset = 3;
// A mark is drawn only when its segment is wider than its name by more than this.
inline constexpr int kFlagNameRoom = 15;

// The drag hint box hanging below the lane, centred on the target.
inline constexpr QRgb kHintBox = 0xFFD4A9;
inline constexpr QRgb kHintText = 0x000013;
inline constexpr int kHintWidth = 60;
inline constexpr int kHintHeight = 30;
inline constexpr int kHintGap = 10;
inline constexpr int kHintRadius = 3;
inline constexpr int kHintPointerHalfWidth = 5;
inline constexpr int kHintPointerTop = 3;

// A press and release closer than this count as a click on a mark.
inline constexpr int kClickSlop = 3;

// The header column.
inline constexpr char kHeaderBackground[] = "#282C30";
inline constexpr char kHeaderTitle[] = "#EAEAEA";
inline constexpr char kMarkPopupBackground[] = "#24282C";
inline constexpr char kMarkPopupCancel[] = "#35383D";
inline constexpr char kMarkPopupConfirm[] = "#FF3A3A";
inline constexpr int kHeaderStripHeight = 30;
inline constexpr int kHeaderSideMargin = 14;
inline constexpr int kAddButtonSize = 20;
inline constexpr int kColumnHintHeight = 128;
inline constexpr int kLaneMenuWidth = 85;

}  // namespace cantiva::theme::lanes
