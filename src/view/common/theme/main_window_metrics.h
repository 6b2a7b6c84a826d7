#pragma once

#include <QSize>

namespace cantiva::main_window_metrics {

// Sizes of the editor main window, in pixels; its colours live in its style files.
inline constexpr int kTopBarHeight = 53;
inline constexpr int kStatusStripHeight = 5;
// The background-task button's top-left corner sits this far from the right and bottom edges.
inline constexpr int kTaskButtonInset = 91;

// The docks' own title bars.
inline constexpr int kDockTitleHeight = 30;
inline constexpr QSize kDockTitleInitialSize{248, 30};
inline constexpr int kDockTitleSpacing = 10;
inline constexpr int kDockTitleLeftMargin = 15;
inline constexpr int kDockTitleRightMargin = 8;
inline constexpr QSize kDockTitleSpacer{94, 20};
inline constexpr int kDockCloseButton = 20;
inline constexpr QSize kRightToolBarInitialSize{400, 300};

}  // namespace cantiva::main_window_metrics
