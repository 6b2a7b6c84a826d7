#include "view/common/menu/menu_styles.h"

#include "view/common/theme/theme.h"

namespace cantiva::menu_styles {

namespace {

// The framed panel of the common looks, its separator and its disabled entries.
QString CommonLook(const char* items) {
  return theme::StyleSheet("menu_common_panel") + theme::StyleSheet(items);
}

QString Disabled() { return theme::StyleSheet("menu_disabled"); }

QString CommonSeparator() { return theme::StyleSheet("menu_common_separator"); }

// The plain panel of the list menu and the pickers, with a font size.
QString PlainPanel(const char* font) {
  return theme::StyleSheet("menu_plain_panel", {{"font", font}});
}

// A check mark image on ticked entries and none on the others, |left| from the left.
QString CheckIndicator(const char* left) {
  return theme::StyleSheet("menu_check_indicator", {{"left", left}});
}

// Entries of the pickers: the item and its selected form, which differs only in colour.
QString PickerItems(const char* selected_colour) {
  return theme::StyleSheet("menu_picker_items", {{"selected", selected_colour}});
}

}  // namespace

const QString& DefaultStyle() {
  static const QString sheet = theme::StyleSheet("menu_default") + Disabled();
  return sheet;
}

const QString& CommonStyle() {
  static const QString sheet =
      CommonLook("menu_common_items") + CheckIndicator("2px") + CommonSeparator() + Disabled();
  return sheet;
}

const QString& Common2Style() {
  static const QString sheet = CommonLook("menu_common2_items") + Disabled();
  return sheet;
}

const QString& ParamTypeStyle() {
  static const QString sheet =
      CommonLook("menu_param_type_items") + CheckIndicator("2px") + CommonSeparator() + Disabled();
  return sheet;
}

const QString& MenuCommonStyle() {
  static const QString sheet = PlainPanel(theme::kFontBody) +
                               theme::StyleSheet("menu_menu_common_items") + CheckIndicator("6px");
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
