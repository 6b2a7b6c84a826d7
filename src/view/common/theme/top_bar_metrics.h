#pragma once

namespace cantiva::top_bar_metrics {

// Sizes of the editor's top tool bar, in pixels; its colours live in its style file.
inline constexpr int kBarHeight = 48;
inline constexpr int kInitialWidth = 1500;
inline constexpr int kSideAreaMinWidth = 259;
inline constexpr int kRowHeight = 30;
inline constexpr int kLeftSpacing = 20;
inline constexpr int kLeftMargin = 16;
inline constexpr int kRightMargin = 15;
inline constexpr int kCentreSpacing = 25;
inline constexpr int kButton = 30;
inline constexpr int kSingerSwitchWidth = 82;
inline constexpr int kUndoGroupWidth = 68;
inline constexpr int kUndoSpacing = 8;
inline constexpr int kPlayGroupWidth = 122;
inline constexpr int kPlayGroupHeight = 32;
inline constexpr int kPlayGroupMargin = 1;
inline constexpr int kInfoSpacing = 15;
inline constexpr int kInfoLeftMargin = 20;
inline constexpr int kIcon = 14;
inline constexpr int kTimeBoxWidth = 106;
inline constexpr int kTimeEditMaxWidth = 77;
inline constexpr int kBpmBoxWidth = 75;
inline constexpr int kBpmEditMaxWidth = 45;
inline constexpr int kMetronomeWidth = 25;
inline constexpr int kMetronomeHeight = 28;
inline constexpr int kArrowWidth = 8;
inline constexpr int kArrowHeight = 4;
inline constexpr int kToneBoxWidth = 75;
inline constexpr int kToneLabelMaxHeight = 28;
inline constexpr int kMixerWidth = 102;
inline constexpr int kMixerHeight = 18;
inline constexpr int kExportWidth = 69;
// Inner margins of a field box, so its icon and text do not touch the border.
inline constexpr int kFieldBoxMargin = 6;
inline constexpr int kFieldBoxSpacing = 4;
// Room a field needs beside its text: a line edit keeps 2 px on each side of it, and its cursor
// stands after the last character.
inline constexpr int kFieldTextRoom = 6;
// Gap between the right area's controls.
inline constexpr int kRightSpacing = 15;

}  // namespace cantiva::top_bar_metrics
