#pragma once

namespace cantiva {

// Style sheets shared by the home page's lists and the singer list.
struct QssStyleUtils {
  // Thin vertical scroll bar of the home page lists and the singer list.
  static const char kHomeScrollBarStyle[];
  // The two radio buttons that switch the home page's work lists.
  static const char kHomeProjSwitchBtCheckedStyle[];
  static const char kHomeProjSwitchBtUnCheckedStyle[];
  // The home page's work lists.
  static const char kHomeProjListWidgetStyle[];
};

}  // namespace cantiva
