#pragma once

#include <QColor>

// Colours and sizes of the piano roll: its rows, note bars, lyric boxes, tone buttons, key strip
// and zoom bars.
namespace cantiva::theme::piano {

// Rows of the roll.
inline constexpr QRgb kViewBackground = 0x101216;
inline constexpr QRgb kBlackKeyRow = 0x16181A;
inline constexpr double kBlackKeyRowOpacity = 0.5;
inline constexpr QRgb kWhiteKeyRow = 0x1C1F22;
inline constexpr double kOctaveLineOpacity = 0.36;
// Notes of the other patterns: thin bars at this opacity and thickness.
inline constexpr double kOtherNotesOpacity = 0.38;
inline constexpr double kOtherNoteBarHeight = 3;
// Shading: the unsingable bands, the canvas without a pattern, outside the pattern and the
// parts of the pattern outside its playable window; the window's edge lines.
inline constexpr double kUnsingableShade = 0.24;
inline constexpr double kNoPatternShade = 0.3;
inline constexpr double kOutsidePatternShade = 0.24;
inline constexpr double kOutsideWindowShade = 0.12;
inline constexpr double kWindowEdgeOpacity = 0.4;

// Note bars.
inline constexpr QRgb kSelectedOutline = 0xE9E9E9;
inline constexpr double kSelectedOutlineWidth = 2;
inline constexpr QRgb kNoteOutline = 0x5B5D60;
inline constexpr double kNoteOutlineAlpha = 0.8;
inline constexpr double kNoteOutlineWidth = 0.5;
inline constexpr double kInvalidFillAlpha = 0.3;
inline constexpr int kHintFontPixels = 10;
inline constexpr double kHintOpacity = 0.85;
// The hint stands this far below its note's row, clear of the pronunciation box above it.
inline constexpr double kHintGap = 2;
inline constexpr QRgb kBreath = 0xFF3A3A;
inline constexpr QRgb kBreathRegion = 0xF1E9F6;
inline constexpr double kBreathRegionOpacity = 0.6;
inline constexpr double kConsonantFillAlpha = 0.36;
inline constexpr double kConsonantLineAlpha = 0.86;
inline constexpr int kBadgeFontPoints = 10;

// Lyric boxes and tone buttons.
inline constexpr QRgb kLyricText = 0x101216;
inline constexpr QRgb kLyricBoxOutline = 0x55BEF0;
inline constexpr double kPronunciationBoxOpacity = 0.12;
inline constexpr int kLyricFontPixels = 13;
inline constexpr int kLyricMeasurePixels = 12;
inline constexpr int kLyricFontWeight = 500;
inline constexpr QRgb kToneButton = 0x535659;
inline constexpr QRgb kToneGlyph = 0xB2B3B4;
inline constexpr int kToneHighlightAlpha = 200;
inline constexpr double kToneButtonOpacity = 0.7;
inline constexpr int kToneFontPixels = 10;

// Key strip.
inline constexpr QRgb kWhiteKey = 0xBDBEBF;
inline constexpr QRgb kKeyLine = 0x101216;
inline constexpr QRgb kDefaultHover = 0xEC8E59;
inline constexpr double kUnsingableKeyShade = 0.3;

// Zoom bars.
inline constexpr QRgb kZoomBarBody = 0x282C30;
inline constexpr QRgb kZoomGroove = 0x101216;
inline constexpr QRgb kZoomBarMark = 0x6F7274;
inline constexpr QRgb kZoomBarIdle = 0x535659;

// The busy indicator of the piano tool bar.
inline constexpr QRgb kLoadingText = 0xB1B3B4;
inline constexpr QRgb kLoadingRing = 0x666666;

}  // namespace cantiva::theme::piano
