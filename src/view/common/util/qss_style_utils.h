#pragma once

#include <QString>

namespace cantiva {

// Style sheets shared by the home page's lists and the singer list.
struct QssStyleUtils {
  // Thin vertical scroll bar of the home page lists and the singer list.
  static const QString kHomeScrollBarStyle;
  // The two radio buttons that switch the home page's work lists.
  static const QString kHomeProjSwitchBtCheckedStyle;
  static const QString kHomeProjSwitchBtUnCheckedStyle;
  // The home page's work lists.
  static const QString kHomeProjListWidgetStyle;
};

}  // namespace cantiva
