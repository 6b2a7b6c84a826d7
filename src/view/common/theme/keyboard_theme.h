/*
 * Gathers compile-time constants for painting the keyboard window, with no logic of its own.
 */
#pragma once

#include <QColor>
#include <QSize>

// Colours and sizes of the on-screen keyboard window.
namespace cantiva::theme::keyboard {

inline constexpr QSize kWindowSize{720, 360};
inline constexpr int kTitleBarHeight = 30;
inline constexpr qreal kKeyRadius = 3;
inline constexpr qreal kButtonRadius = 5;
inline constexpr qreal kDimmedOpacity = 0.6;

// These values have a zero alpha byte; QColor(QRgb) ignores it and gives an opaque colour, whereas
// QColor::fromRgba() would give a transparent one.
inline constexpr QRgb kWhiteKey = 0xFFFFFF;
inline constexpr QRgb kBlackKey = 0x000000;
inline constexpr QRgb kHeldKey = 0xFF3A3A;
inline constexpr QRgb kButtonIdle = 0xFB884C;
inline constexpr QRgb kLetterPen = 0xFFFFFF;
inline constexpr QRgb kNamePen = 0x000000;

}  // namespace cantiva::theme::keyboard
