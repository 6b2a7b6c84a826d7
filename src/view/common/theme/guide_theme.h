#pragma once

#include <QColor>
#include <QSize>

namespace cantiva::guide_theme {

// Colours of the onboarding guides' painted cards and overlays, declared once.
inline constexpr QColor kCard(0xFF, 0xFF, 0xFF);
inline constexpr QColor kTipCard(0xF8, 0xD8, 0x2E);
inline constexpr QColor kAccent(0xFF, 0x3A, 0x3A);
inline constexpr QColor kQuietText(0x77, 0x77, 0x77);
inline constexpr int kCornerRadius = 4;
// Text sits slightly faded on the cards; the red buttons are drawn at full strength.
inline constexpr double kTextOpacity = 0.8;
// How dark each overlay dims the editor under it.
inline constexpr double kSpotlightDim = 0.7;
inline constexpr double kMarkGuideDim = 0.4;
inline constexpr double kFunctionGuideDim = 0.6;

// Pixel sizes of the guide fonts.
inline constexpr int kTitleFont = 20;
inline constexpr int kContentFont = 12;
inline constexpr int kButtonFont = 14;
inline constexpr int kHintFont = 10;
inline constexpr int kTipTitleFont = 14;
inline constexpr int kLessonExitFont = 18;

// The MIDI keyboard notice built from widgets; its style file names these as @token@ (see
// the palette in theme.cpp).
inline constexpr char kNoticeBody[] = "#24282C";
inline constexpr char kNoticeTitleBar[] = "#1C1F22";
inline constexpr char kNoticeCancel[] = "#282C30";
inline constexpr char kNoticeConfirm[] = "#FF3A3A";
inline constexpr char kNoticeText[] = "#FFFFFF";
// The stand-in keyboard's keys.
inline constexpr char kKeyWhite[] = "#EAEAEA";
inline constexpr char kKeyBlack[] = "#1C1F22";
inline constexpr char kKeyPressed[] = "#FF3A3A";

}  // namespace cantiva::guide_theme
