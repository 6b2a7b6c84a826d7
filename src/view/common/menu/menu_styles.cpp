#include "view/common/menu/menu_styles.h"

namespace cantiva::menu_styles {

namespace {

constexpr char kDisabledRules[] =
    "QMenu::item:disabled{color:grey;}"
    "QMenu::item:disabled:selected{background-color:transparent;}";

// The framed panel of the common looks.
constexpr char kCommonPanel[] =
    "QMenu{background-color:#24282C;padding-top:4px;padding-bottom:4px;"
    "border:1px solid rgba(255, 255, 255, 0.12);border-radius:4px;font-size:10px;}";

// The plain panel of the list menu and the pickers, with a font size.
QString PlainPanel(int font_px) {
  return QStringLiteral(
             "QMenu{background-color:#24282C;border:none;border-radius:4px;font-size:%1px;}")
      .arg(font_px);
}

// A check mark image on ticked entries and none on the others, |left_px| from the left.
QString CheckIndicator(int left_px) {
  return QStringLiteral(
             "QMenu::indicator{width:18px;height:18px;background:transparent;left:%1px;}"
             "QMenu::indicator:checked{image:url(:/img/singer/item_checked);}"
             "QMenu::indicator:unchecked{image:none;}")
      .arg(left_px);
}

constexpr char kCommonSeparator[] =
    "QMenu::separator{background:#191919;height:1px;margin-left:4px;margin-right:4px;}";

// Entries of the pickers: the item and its selected form, which differs only in colour.
QString PickerItems(const char* selected_colour) {
  return QStringLiteral(
             "QMenu::item{background-color:transparent;color:white;padding-top:6px;"
             "padding-bottom:6px;padding-left:10px;}"
             "QMenu::item:selected{background-color:%1;border-radius:0px;padding-top:6px;"
             "padding-bottom:6px;padding-left:10px;}")
      .arg(selected_colour);
}

}  // namespace

const QString& DefaultStyle() {
  static const QString sheet =
      QStringLiteral(
          "QMenu{background-color:#24282C;border:none;border-radius:4px;font-size:13px;}"
          "QMenu::item{background-color:transparent;color:white;margin-left:4px;"
          "margin-right:4px;padding:8px 6px 8px 10px;width:90px;}"
          "QMenu::item:checked{padding-left:4px;}"
          "QMenu::item:selected{background-color:#FF3A3A;margin:0px;"
          "padding:8px 10px 8px 14px;border-radius:0px;}"
          "QMenu::indicator:checked:selected{margin-left:12px;}"
          "QMenu::separator{background:#5B5D60;height:1px;margin-top:1px;margin-bottom:1px;"
          "margin-left:0px;margin-right:0px;}") +
      kDisabledRules;
  return sheet;
}

const QString& CommonStyle() {
  static const QString sheet =
      QString::fromLatin1(kCommonPanel) +
      "QMenu::item{background-color:transparent;color:white;margin-right:18px;"
      "padding:4px 17px 4px 1px;width:40px;border:1px solid transparent;}"
      "QMenu::item:selected{background-color:#FF3A3A;margin:0px;padding:4px 17px 4px 1px;"
      "border-radius:4px;}" +
      CheckIndicator(2) + kCommonSeparator + kDisabledRules;
  return sheet;
}

const QString& Common2Style() {
  static const QString sheet =
      QString::fromLatin1(kCommonPanel) +
      "QMenu::item{background-color:transparent;color:white;margin:0px;"
      "padding:5px 56px 5px 14px;width:30px;height:12px;border:1px solid transparent;}"
      "QMenu::item:selected{background-color:#4DADDA;padding:5px 56px 5px 14px;"
      "border-radius:4px;}"
      "QMenu::separator{height:1px;margin-left:4px;margin-right:4px;}" +
      kDisabledRules;
  return sheet;
}

const QString& ParamTypeStyle() {
  static const QString sheet =
      QString::fromLatin1(kCommonPanel) +
      "QMenu::item{background-color:transparent;color:white;margin-right:18px;"
      "padding:4px 13px 4px 13px;width:36px;border:1px solid transparent;}"
      "QMenu::item:selected{background-color:#FF3A3A;padding:4px 13px 4px 13px;"
      "border-radius:4px;}" +
      CheckIndicator(2) + kCommonSeparator + kDisabledRules;
  return sheet;
}

const QString& MenuCommonStyle() {
  static const QString sheet =
      PlainPanel(13) +
      "QMenu::item{background-color:transparent;color:white;padding-top:6px;"
      "padding-bottom:6px;padding-left:10px;height:22px;}"
      "QMenu::item:selected{background-color:#FF3A3A;border-radius:0px;padding-top:6px;"
      "padding-bottom:6px;padding-left:10px;padding-right:10px;}" +
      CheckIndicator(6);
  return sheet;
}

const QString& PickerStyle() {
  static const QString sheet = PlainPanel(13) + PickerItems("#FF3A3A") + CheckIndicator(6);
  return sheet;
}

const QString& ReverbPickerStyle() {
  static const QString sheet = PlainPanel(11) + PickerItems("#55BEF0") + CheckIndicator(6);
  return sheet;
}

}  // namespace cantiva::menu_styles
