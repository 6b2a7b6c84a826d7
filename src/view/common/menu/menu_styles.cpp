#include "view/common/menu/menu_styles.h"

#include "view/common/theme/style_sheet.h"
#include "view/common/theme/theme.h"

namespace cantiva::menu_styles {

namespace {

// The framed panel of the common looks, its separator and its disabled entries.
QString CommonLook(const char* items) {
  return LoadStyleSheet("menu/common_panel") + LoadStyleSheet(items);
}

QString Disabled() { return LoadStyleSheet("menu/disabled"); }

QString CommonSeparator() { return LoadStyleSheet("menu/common_separator"); }

// The plain panel of the list menu and the pickers, with a font size.
QString PlainPanel(const char* font) {
  return LoadStyleSheet("menu/plain_panel", {{"font", font}});
}

// A check mark image on ticked entries and none on the others, |left| from the left.
QString CheckIndicator(const char* left) {
  return LoadStyleSheet("menu/check_indicator", {{"left", left}});
}

// Entries of the pickers: the item and its selected form, which differs only in colour.
QString PickerItems(const char* selected_colour) {
  return LoadStyleSheet("menu/picker_items", {{"selected", selected_colour}});
}

}  // namespace

const QString& DefaultStyle() {
  static const QString sheet = LoadStyleSheet("menu/default") + Disabled();
  return sheet;
}

const QString& CommonStyle() {
  static const QString sheet =
      CommonLook("menu/common_items") + CheckIndicator("2px") + CommonSeparator() + Disabled();
  return sheet;
}

const QString& Common2Style() {
  static const QString sheet = CommonLook("menu/common2_items") + Disabled();
  return sheet;
}

const QString& ParamTypeStyle() {
  static const QString sheet =
      CommonLook("menu/param_type_items") + CheckIndicator("2px") + CommonSeparator() + Disabled();
  return sheet;
}

const QString& MenuCommonStyle() {
  static const QString sheet = PlainPanel(theme::kFontBody) +
                               LoadStyleSheet("menu/menu_common_items") + CheckIndicator("6px");
  return sheet;
}

const QString& PickerStyle() {
  static const QString sheet =
      PlainPanel(theme::kFontBody) + PickerItems(theme::kAccent) + CheckIndicator("6px");
  return sheet;
}

const QString& ReverbPickerStyle() {
  static const QString sheet =
      PlainPanel(theme::kFontCompact) + PickerItems(theme::kReverbBlue) + CheckIndicator("6px");
  return sheet;
}

}  // namespace cantiva::menu_styles
