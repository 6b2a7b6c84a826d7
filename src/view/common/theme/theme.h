#pragma once

#include <QHash>
#include <QString>

namespace cantiva::theme {

// The colours and sizes of the widgets, declared once. Style files name them as "@<name>"
// (the name in StyleValues()); code that picks a colour at run time uses the constants.

inline constexpr char kPanel[] = "#24282C";
inline constexpr char kSurface[] = "#282C30";
inline constexpr char kHomeGround[] = "#101216";
inline constexpr char kLoginGround[] = "#1C1F22";
inline constexpr char kAccent[] = "#FF3A3A";
inline constexpr char kAccentBlue[] = "#4DADDA";
inline constexpr char kReverbBlue[] = "#55BEF0";
inline constexpr char kSelectionBlue[] = "#8dd3f5";
inline constexpr char kSeparator[] = "#191919";
inline constexpr char kMenuSeparator[] = "#5B5D60";
inline constexpr char kCaptionText[] = "#EAEAEA";
inline constexpr char kPlaceholderText[] = "#9C9EA0";
inline constexpr char kText[] = "white";
inline constexpr char kTransparent[] = "#00000000";
inline constexpr char kSwitchCheckedText[] = "#dbffffff";
inline constexpr char kSwitchUncheckedText[] = "#5Cffffff";
inline constexpr char kTooltipDarkMain[] = "#000013";
inline constexpr char kTooltipDarkSub[] = "#39363f";
inline constexpr char kTooltipLightMain[] = "#9087F6";
inline constexpr char kTooltipLightSub[] = "#808080";

inline constexpr char kFontSmall[] = "10px";
inline constexpr char kFontLog[] = "12px";
inline constexpr char kFontCompact[] = "11px";
inline constexpr char kFontBody[] = "13px";
inline constexpr char kFontMessage[] = "14px";
inline constexpr char kFontTitle[] = "20px";
inline constexpr char kRadius[] = "4px";
inline constexpr char kRadiusLarge[] = "10px";

// The names style files use, each with its value above.
const QHash<QString, QString>& StyleValues();

}  // namespace cantiva::theme
