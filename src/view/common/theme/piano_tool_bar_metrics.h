/*
 * Compile-time pixel sizes, positions, font sizes and weights for laying out the piano page's tool
 * bar. Nothing here runs or holds state, and including files share one definition of each inline
 * constant. Some values fit together only by arithmetic that the compiler does not check, so
 * change related ones together.
 */
#pragma once

#include <QPoint>
#include <QSize>

// Sizes of the piano page's tool bar and of its quantize corner.
namespace cantiva::piano_tool_bar_metrics {

inline constexpr int kBarHeight = 30;
inline constexpr int kInitialWidth = 1200;
inline constexpr int kBarSideMargin = 10;
inline constexpr QSize kIconButton(20, 20);
inline constexpr QSize kSideSpacer(272, 10);
inline constexpr QSize kRightSpacer(271, 10);
inline constexpr QSize kControl(307, 20);
inline constexpr int kGroupSpacing = 30;
inline constexpr QSize kControlSpacer(46, 17);
inline constexpr int kSingMethodWidth = 100;
inline constexpr QSize kSingMethodButton(98, 18);
inline constexpr QSize kSingMethodGlyph(18, 18);
inline constexpr int kSingMethodArrowX = 79;
inline constexpr QSize kArrowIcon(8, 4);
// Fits two kRapButton side by side inside kRapSwitchMargin: 2 * 40 + 2 * 1 = 82 wide, 18 + 2 * 1 =
// 20 high.
inline constexpr QSize kRapSwitch(82, 20);
inline constexpr int kRapSwitchMargin = 1;
inline constexpr QSize kRapButton(40, 18);
inline constexpr int kBeatMargin = 30;
inline constexpr QSize kBeat(80, 20);
inline constexpr QPoint kAdsorbLabelPos(20, 1);
// Starting at x = 20, the label ends at 20 + 52 = 72, inside the 80 px width of kBeat.
inline constexpr QSize kAdsorbLabel(52, 18);
inline constexpr int kAdsorbLabelPoints = 13;
inline constexpr QPoint kTripletsPos(60, 1);
inline constexpr QSize kTriplets(12, 13);
inline constexpr int kToolWidth = 307;
inline constexpr QSize kViewTool(72, 20);
inline constexpr QSize kModeButton(24, 20);
inline constexpr QSize kMouseTool(100, 20);
inline constexpr QSize kToolSpacer(40, 20);
inline constexpr QSize kVibratoSpacer(33, 20);
inline constexpr int kTripletsWeightOn = 700;
inline constexpr int kTripletsWeightOff = 400;

// The quantize corner above the key strip.
inline constexpr QSize kQuantizeButton(20, 20);
inline constexpr int kQuantizeLeftMargin = 10;
inline constexpr QSize kQuantizeSpacer(40, 20);

}  // namespace cantiva::piano_tool_bar_metrics
