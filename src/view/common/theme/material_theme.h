/*
 * Holds the look of the material list as constants in two colour forms. Strings go through
 * Palette() into style sheets, while QRgb numbers suit code that builds a QColor. The two sets are
 * independent, so a shade present in both must be changed in both.
 */
#pragma once

#include <QColor>
#include <QHash>
#include <QMargins>
#include <QRectF>
#include <QSize>
#include <QString>

// Colours and sizes of the material library dock, its rows and its attribution note, declared
// once; the style files name the colours as @token@ (see Palette()).
namespace cantiva::theme::material {

inline constexpr char kGround[] = "#101216";
inline constexpr char kPanel[] = "#25282B";
inline constexpr char kBorder[] = "#5B5D60";
inline constexpr char kTitle[] = "#e9e9e9";
inline constexpr char kSwitchText[] = "#E9E9E9";
inline constexpr char kScrollTrack[] = "#222629";
inline constexpr char kScrollHandle[] = "#535659";
inline constexpr char kScrollHandleHover[] = "#6F7274";
inline constexpr char kHeaderCell[] = "#101216";
inline constexpr char kHeaderText[] = "#ffffff";
inline constexpr char kRowText[] = "#ffffff";
inline constexpr char kRowLine[] = "#101216";
inline constexpr char kLicenceGround[] = "#222629";
inline constexpr char kLicenceLink[] = "#883A3A";

// None of these numbers is in Palette(). kRowIdle has the same shade as kScrollTrack and
// kLicenceGround, but editing one leaves the others as they were.
inline constexpr QRgb kRowSelected = 0x131518;
inline constexpr QRgb kRowHovered = 0x282C30;
inline constexpr QRgb kRowIdle = 0x222629;
inline constexpr QRgb kBarTrack = 0x2D2E32;
inline constexpr QRgb kAccent = 0xFF3A3A;
inline constexpr QRgb kIdleMark = 0x666666;

// The dock.
inline constexpr QSize kDockInitialSize{434, 300};
inline constexpr int kDockMinWidth = 200;
// Equals kRowWidth and the width of kLicenceSize, so a dock at its widest matches a full row.
inline constexpr int kDockMaxWidth = 502;
inline constexpr int kDockHintWidth = 400;
inline constexpr int kTitleBarHeight = 30;
inline constexpr int kSearchBarHeight = 62;
inline constexpr int kSearchSpacing = 42;
inline constexpr int kBarSideMargin = 15;
inline constexpr QSize kSearchBoxSize{197, 26};
inline constexpr QSize kSwitchSize{126, 26};
// Two buttons of 62 px take 124 of the switch's 126 px, and 24 of its 26 px in height, which
// leaves 2 px each way.
inline constexpr QSize kSwitchButtonSize{62, 24};

// The rows: every column's header cell and row container share a width, the row's label is
// 8 px narrower.
inline constexpr int kTitleColumn = 124;
inline constexpr int kStyleColumn = 70;
inline constexpr int kNarrowColumn = 52;
inline constexpr int kWordCountColumn = 102;
inline constexpr int kAuthorColumn = 94;
inline constexpr int kBlankHeaderColumn = 200;
inline constexpr int kBlankRowColumn = 150;
// Taken off a column's width for its label: the 94 px author column leaves 86, the value of
// kAuthorElideWidth.
inline constexpr int kLabelInset = 8;
inline constexpr int kRowWidth = 502;
inline constexpr int kRhythmRowWidth = 485;
inline constexpr int kRowHeight = 44;
inline constexpr int kRowLineHeight = 1;
inline constexpr int kHeaderHeight = 20;
inline constexpr int kButtonColumn = 32;
// QMargins takes left, top, right, bottom. With the 18 px button this adds up to 5 + 18 + 7 = 30,
// inside the 32 px of kButtonColumn.
inline constexpr QMargins kButtonMargins{5, 0, 7, 0};
// The 15 px above and 3 px below leave 26 of the row's 44 px for the content.
inline constexpr QMargins kTitleMargins{8, 15, 0, 3};
inline constexpr int kTitleSpacing = 3;
inline constexpr int kBarHeight = 9;
inline constexpr int kTitleElideWidth = 84;
inline constexpr int kAuthorElideWidth = 86;

// The download button: an 18 px widget with a 14 px ring.
inline constexpr QSize kButtonSize{18, 18};
// Given as x, y, width, height. A stroke is centred on the outline, so the 2 px pen covers 0 to 16
// and stays inside the 18 px button.
inline constexpr QRectF kRing{1, 1, 14, 14};
// Half a pixel further in than the ring; with its 1.5 px pen it covers 0.75 to 16.25.
inline constexpr QRectF kArc{1.5, 1.5, 14, 14};
inline constexpr qreal kRingPen = 2;
inline constexpr qreal kArcPen = 1.5;
inline constexpr qreal kMarkPen = 1;
inline constexpr qreal kBarRadius = 2;
inline constexpr int kBarInset = 3;

// The attribution note.
inline constexpr QSize kLicenceSize{502, 86};
inline constexpr int kLicenceRightMargin = 60;
inline constexpr int kLicenceFontPixels = 11;

inline QHash<QString, QString> Palette() {
  // The keys are the token names without the @ signs: @material_row_line@ stands for "#101216". A
  // new string colour needs an entry here before a style file can name it, and renaming a key
  // means renaming its token too. The hash is built anew on each call.
  return {{"material_ground", kGround},
          {"material_panel", kPanel},
          {"material_border", kBorder},
          {"material_title", kTitle},
          {"material_switch_text", kSwitchText},
          {"material_scroll_track", kScrollTrack},
          {"material_scroll_handle", kScrollHandle},
          {"material_scroll_handle_hover", kScrollHandleHover},
          {"material_header_cell", kHeaderCell},
          {"material_header_text", kHeaderText},
          {"material_row_text", kRowText},
          {"material_row_line", kRowLine},
          {"material_licence_ground", kLicenceGround},
          {"material_licence_link", kLicenceLink}};
}

}  // namespace cantiva::theme::material
