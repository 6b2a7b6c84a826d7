#pragma once

#include <QColor>
#include <QSize>

// Colours and sizes of the track view: its background, the selected rows, the pattern blocks
// and the drop marker.
namespace cantiva::theme::track {

inline constexpr QRgb kViewBackground = 0x25282B;
// A selected track's row is tinted across the whole scene.
inline constexpr QRgb kSelectedRow = 0xE9E9E9;
inline constexpr double kSelectedRowOpacity = 0.05;

// Pattern blocks: the fill sits 4 px inside the row at top and bottom, the item 4 px shorter
// than the row; a selected block is outlined in white.
inline constexpr double kBlockOpacity = 0.8;
inline constexpr int kBlockInset = 4;
inline constexpr double kBlockRadius = 1;
inline constexpr QRgb kBlockOutline = 0xFFFFFF;
inline constexpr int kBlockOutlineWidth = 2;
inline constexpr QRgb kBlockMuted = 0x535659;
inline constexpr QRgb kBlockName = 0xE9E9E9;
inline constexpr int kBlockNamePointSize = 9;
// The name's box: 4 px from the left, 8 px from the top, 12 px high.
inline constexpr int kBlockNameLeft = 4;
inline constexpr int kBlockNameTop = 8;
inline constexpr int kBlockNameHeight = 12;
// A block staged where it cannot go.
inline constexpr QRgb kBlockRefused = 0xEB5757;
inline constexpr double kBlockOverlayOpacity = 0.5;
inline constexpr int kBlockMuteIconSize = 24;
inline constexpr char kBlockMuteIcon[] = ":/img/menu/mute";

// The drop marker: a 2 px white bar over the row and a label beside it.
inline constexpr QRgb kDropMarker = 0xFFFFFF;
inline constexpr int kDropMarkerWidth = 2;
inline constexpr int kDropLabelPointSize = 12;
inline constexpr int kDropLabelOffsetX = 10;
inline constexpr int kDropLabelBaseline = 15;

// Block contents: notes and waveform share one ink; a muted block's notes take the fill grey.
inline constexpr QRgb kContentInk = 0x101216;
inline constexpr int kNoteMaxRowPixels = 5;
inline constexpr int kNoteBandInset = 4;
inline constexpr double kNoteRadius = 2;
// The fragment strip along a singing block's bottom: done white, waiting black.
inline constexpr QRgb kFragmentDone = 0xFFFFFF;
inline constexpr QRgb kFragmentWaiting = 0x000000;
inline constexpr double kFragmentOpacity = 0.3;
inline constexpr int kFragmentStripHeight = 4;
// An audio block's status text and transposition label.
inline constexpr QRgb kAudioText = 0xFFFFFF;
inline constexpr int kAudioStatusPixelSize = 20;
inline constexpr int kAudioPitchPointSize = 12;
inline constexpr int kAudioPitchRightInset = 15;
inline constexpr int kAudioPitchBaselineInset = 8;

// The track page: the header strip, a separator and the track view side by side.
inline constexpr QSize kPageInitialSize{400, 300};
inline constexpr int kPageMinimumHeight = 30;
inline constexpr QRgb kPageSeparator = 0x101216;
inline constexpr int kPageSeparatorWidth = 2;
// The header strip: its width range, its top bar with the two buttons and the line below it.
inline constexpr QSize kStripInitialSize{362, 300};
inline constexpr int kStripMinWidth = 360;
inline constexpr int kStripMaxWidth = 362;
inline constexpr int kStripBarHeight = 34;
inline constexpr int kStripBarSideMargin = 10;
inline constexpr QSize kStripButtonSize{20, 20};
inline constexpr QSize kStripSpacerSize{40, 20};
inline constexpr int kStripSeparatorHeight = 2;

}  // namespace cantiva::theme::track
