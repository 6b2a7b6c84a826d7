#pragma once

#include <QColor>

// Colours and sizes of the pitch lines over the piano roll and of their tools: the fixed
// brush, the anchor points and the vibrato box. Colours with a translucency are ARGB values
// (QColor::fromRgba).
namespace cantiva::theme::pitch_line {

// The synthesized pitch (1 px) and the user's own pitch curve (white).
inline constexpr QRgb kSynthesizedLine = 0xC0C0C0;
inline constexpr double kEditedLineWidth = 1.5;

// The fixed brush's dragged range.
inline constexpr QRgb kBrushRange = 0x33FFFFFF;

// Anchor points: the area around them, the nodes and the curve through them.
inline constexpr QRgb kAnchorArea = 0x33FFFFFF;
inline constexpr double kAnchorAreaRadius = 4;
inline constexpr QRgb kAnchorNodeDot = 0xFF3A3A;
inline constexpr double kAnchorNodeDiameter = 10;
inline constexpr double kAnchorNodeDotDiameter = 6;
inline constexpr double kAnchorCurveAlpha = 0.7;
inline constexpr double kAnchorCurveWidth = 1.5;

// The vibrato box: outline, envelope, handles and label.
inline constexpr QRgb kVibratoOutline = 0xD9FFFFFF;
inline constexpr QRgb kVibratoEnvelope = 0x80FFFFFF;
inline constexpr QRgb kVibratoHandleHot = 0x80FFFFFF;
inline constexpr QRgb kVibratoHandle = 0xD9FFFFFF;
inline constexpr QRgb kVibratoKnob = 0xFFDDD633;
inline constexpr QRgb kVibratoKnobHot = 0x80DDD633;
inline constexpr QRgb kVibratoLabel = 0x80000000;
inline constexpr double kVibratoEnvelopeHandleDiameter = 6;
inline constexpr double kVibratoKnobDiameter = 10;
inline constexpr double kVibratoLabelPointSize = 12.8;
inline constexpr double kVibratoLabelHeight = 23;
inline constexpr double kVibratoLabelPadding = 10;
inline constexpr double kVibratoLabelGap = 46;
inline constexpr double kVibratoLabelRadius = 3;

}  // namespace cantiva::theme::pitch_line
