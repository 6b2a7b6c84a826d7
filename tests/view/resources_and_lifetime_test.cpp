/*
 * Checks that the icons used by the widgets can be loaded from the embedded resources, and that
 * the process-wide widgets can be destroyed and then created afresh on the next use.
 */
#include <gtest/gtest.h>

#include <QIcon>
#include <QPointer>

#include "view/common/common_widgets.h"
#include "view/common/loading/cv_loading.h"
#include "view/common/toast/cv_toast.h"
#include "view/common/tool_strip/menu_edit_obj.h"

namespace cantiva {
namespace {

TEST(WidgetImagesTest, EveryImageTheWidgetsNameIsEmbedded) {
  const char* const paths[] = {
      ":img/tips/info",     ":img/tips/right",          ":img/tips/error",
      ":/img/tips/close",   ":/img/singer/search_icon", ":/img/singer/item_checked",
      ":/img/menu/mouse",   ":/img/menu/pen",           ":/img/menu/eraser",
      ":/img/menu/mute",    ":/img/menu/cut",           ":/img/menu/control_point",
      ":/img/menu/vibrato", ":/img/menu/fader",         ":/img/menu/brush",
      ":/img/menu/copy"};
  for (const char* path : paths) {
    // A QIcon can be built from a path that does not exist. The failure shows up as a null pixmap.
    EXPECT_FALSE(QIcon(QString::fromLatin1(path)).pixmap(20, 20).isNull()) << path;
  }
}

TEST(CommonWidgetsTest, DestroyEndsTheProcessWideWidgetsAndALaterUseMakesFreshOnes) {
  // QPointer turns null when its object is deleted, so it can be checked after the destruction.
  QPointer<CvToast> toast = CvToast::instance();
  QPointer<CvLoading> loading = CvLoading::instance();
  QPointer<MenuEditObj> strip = MenuEditObj::instance();
  DestroyCommonWidgets();
  EXPECT_TRUE(toast.isNull());
  EXPECT_TRUE(loading.isNull());
  EXPECT_TRUE(strip.isNull());
  EXPECT_NE(CvToast::instance(), nullptr);
  // Removes the toast made just above, so that it does not outlive the test.
  DestroyCommonWidgets();
}

}  // namespace
}  // namespace cantiva
