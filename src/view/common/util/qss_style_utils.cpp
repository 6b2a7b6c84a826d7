#include "view/common/util/qss_style_utils.h"

namespace cantiva {

const char QssStyleUtils::kHomeScrollBarStyle[] =
    "QScrollBar:vertical{border:none;background:#101216;width:6px;margin:0px;}"
    "QScrollBar::handle:vertical{border:none;background:rgba(255,255,255,12%);"
    "min-height:20px;border-radius:3px;}"
    "QScrollBar::handle:vertical:hover{background:rgba(255,255,255,16%);min-height:20px;"
    "border-radius:3px;}"
    "QScrollBar::add-line:vertical,QScrollBar::sub-line:vertical{border:none;"
    "background:#101216;height:20px;subcontrol-position:bottom;subcontrol-origin:margin;}"
    "QScrollBar::add-page:vertical,QScrollBar::sub-page:vertical{background:#101216;}";

#define CANTIVA_SWITCH_BUTTON_STYLE(text_colour, background)                          \
  "QRadioButton{color:" text_colour                                                   \
  ";font-size:12px;padding-left:8px;padding-right:8px;"                               \
  "padding-top:2px;padding-bottom:2px;border-radius:4px;background-color:" background \
  ";}"                                                                                \
  "QRadioButton::indicator{width:0px;height:0px;}"

const char QssStyleUtils::kHomeProjSwitchBtCheckedStyle[] =
    CANTIVA_SWITCH_BUTTON_STYLE("#dbffffff", "#282C30");
const char QssStyleUtils::kHomeProjSwitchBtUnCheckedStyle[] =
    CANTIVA_SWITCH_BUTTON_STYLE("#5Cffffff", "#00000000");

#undef CANTIVA_SWITCH_BUTTON_STYLE

const char QssStyleUtils::kHomeProjListWidgetStyle[] =
    "QListWidget{border:none;background:#101216;border-radius:10px;outline:0px;}"
    "QListWidget::item:selected{background:rgba(0,0,0,0);opacity:200;}";

}  // namespace cantiva
