/*
 * Fills the shared style sheets through theme::StyleSheet during static initialisation, so static
 * initialisers in other source files cannot rely on them yet. Both switch button styles use one
 * sheet name and differ only in the values passed.
 */
#include "view/common/util/qss_style_utils.h"

#include "view/common/theme/theme.h"

namespace cantiva {

const QString QssStyleUtils::kHomeScrollBarStyle = theme::StyleSheet("home_scroll_bar");

const QString QssStyleUtils::kHomeProjSwitchBtCheckedStyle = theme::StyleSheet(
    "home_switch_button", {{"colour", theme::kSwitchCheckedText}, {"ground", theme::kSurface}});
const QString QssStyleUtils::kHomeProjSwitchBtUnCheckedStyle =
    theme::StyleSheet("home_switch_button",
                      {{"colour", theme::kSwitchUncheckedText}, {"ground", theme::kTransparent}});

const QString QssStyleUtils::kHomeProjListWidgetStyle = theme::StyleSheet("home_work_lists");

}  // namespace cantiva
