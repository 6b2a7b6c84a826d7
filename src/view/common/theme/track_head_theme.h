#pragma once

#include <QColor>
#include <QSize>

// Colours and sizes of the track heads and their mixer controls (volume fader, pan knob,
// reverb slider, value indicator), and of the master fader that shares the volume fader.
namespace cantiva::theme::track_head {

// Shared by the controls: the dark field and the rim of the value bubble.
inline constexpr QRgb kControlField = 0x101216;
inline constexpr QRgb kIndicatorRim = 0x383B3E;
inline constexpr double kIndicatorRadius = 2;
inline constexpr QSize kIndicatorSize{45, 25};
// Pixels between the pointer's row and the bubble's top edge.
inline constexpr double kFaderIndicatorOffset = 20;
inline constexpr double kPanIndicatorOffset = 25;

// Volume fader: groove, the fixed mark column, meter, clip lamp and handle.
inline constexpr QSize kFaderSizeHint{80, 18};
inline constexpr int kFaderHeight = 18;
inline constexpr QRgb kFaderGrooveRim = 0x5B5D60;
inline constexpr double kFaderGrooveRadius = 6;
inline constexpr double kFaderMarkPosition = 0.825;
inline constexpr QRgb kMeterSilenced = 0x535659;
inline constexpr QRgb kMeterGreen = 0x4DBF15;
inline constexpr QRgb kMeterYellow = 0xEDC602;
inline constexpr QRgb kMeterRed = 0xD13D19;
inline constexpr double kMeterGreenEnd = 0.0267;
inline constexpr double kMeterYellowStop = 0.8802;
inline constexpr QRgb kClipLamp = 0xD13D19;
inline constexpr QRgb kHandleRim = 0x25282B;
inline constexpr QRgb kHandleFill = 0xE9E9E9;
inline constexpr int kHandleWidth = 14;
inline constexpr QSize kFaderEntrySize{40, 12};
// The value entries of the controls.
inline constexpr QRgb kEntryBackground = 0x55BEF0;
inline constexpr QRgb kEntryBorder = 0x3C87AA;

// Pan knob.
inline constexpr QSize kPanSize{22, 22};
inline constexpr QSize kPanEntrySize{26, 18};
inline constexpr QRgb kPanTrack = 0x535659;
inline constexpr QRgb kPanValue = 0x9C9EA0;
inline constexpr QRgb kPanPointer = 0xFFFFFF;

// Reverb slider.
inline constexpr QRgb kReverbLevel = 0xFF3A3A;
inline constexpr int kReverbTextLeft = 5;
inline constexpr int kReverbTextPointSize = 9;

// Head fills by state, and the record tint.
inline constexpr QRgb kHeadRecord = 0xFF3A3A;
inline constexpr double kHeadRecordOpacity = 0.38;
inline constexpr double kHeadSelectedOpacity = 0.3;
inline constexpr QRgb kHeadHover = 0x3F4244;
inline constexpr QRgb kHeadIdle = 0x25282B;
// The colour strip of a muted track.
inline constexpr char kMutedStrip[] = "#9C9EA0";
// The line under each head.
inline constexpr QRgb kHeadSeparator = 0x101216;

// The avatar overlays of the two head drags.
inline constexpr int kOverlayRingWidth = 2;
inline constexpr int kOverlayTextPointSize = 10;
// Where the rap tag sits on the head's background.
inline constexpr int kRapTagLeft = 100;
inline constexpr int kRapTagWidth = 115;

// The head's form.
inline constexpr QSize kHeadSize{360, 76};
inline constexpr QSize kAvatarSize{32, 32};
inline constexpr int kNameMaxLength = 30;

}  // namespace cantiva::theme::track_head
