#include "view/common/util/qss_style_utils.h"

#include "view/common/theme/style_sheet.h"
#include "view/common/theme/theme.h"

namespace cantiva {

const QString QssStyleUtils::kHomeScrollBarStyle = LoadStyleSheet("home/scroll_bar");

const QString QssStyleUtils::kHomeProjSwitchBtCheckedStyle = LoadStyleSheet(
    "home/switch_button", {{"colour", theme::kSwitchCheckedText}, {"ground", theme::kSurface}});
const QString QssStyleUtils::kHomeProjSwitchBtUnCheckedStyle =
    LoadStyleSheet("home/switch_button",
                   {{"colour", theme::kSwitchUncheckedText}, {"ground", theme::kTransparent}});

const QString QssStyleUtils::kHomeProjListWidgetStyle = LoadStyleSheet("home/work_lists");

}  // namespace cantiva
