#pragma once

#include <QString>

namespace cantiva::menu_styles {

// Style sheets of the program's dark, frameless menus.
const QString& DefaultStyle();
const QString& CommonStyle();
const QString& Common2Style();
const QString& ParamTypeStyle();
const QString& MenuCommonStyle();
// Every picker but the reverb picker.
const QString& PickerStyle();
const QString& ReverbPickerStyle();

}  // namespace cantiva::menu_styles
