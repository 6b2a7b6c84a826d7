/*
 * Checks that each listed resource path is present in the embedded resources and yields a real
 * picture.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QIcon>

namespace cantiva {
namespace {

// Every picture the panels, their tool bar's style and the canvas's cursors load.
TEST(ParamsResourcesTest, EveryPictureThePanelsNameIsEmbedded) {
  const QStringList names = {
      ":/img/params/power_max",
      ":/img/params/power_min",
      ":/img/params/volume_max",
      ":/img/params/volume_min",
      ":/img/params/edit_icon",
      ":/img/params/preview_icon",
      ":/img/params/transfer_icon",
      ":/img/params/add_window_icon",
      ":/img/params/close_params_default",
      ":/img/params/close_params_hover",
      ":/img/params/fader_icon_default",
      ":/img/params/fader_icon_hover",
      ":/img/params/fader_icon_press",
      ":/img/params/erase_icon_default",
      ":/img/params/erase_icon_hover",
      ":/img/params/erase_icon_press",
      ":/img/params/edit_icon_default",
      ":/img/params/edit_icon_hover",
      ":/img/params/edit_icon_press",
      ":/img/params/edit_icon_disable",
      ":/cursor/cursor_pen",
      ":/cursor/cursor_eraser",
      ":/cursor/cursor_move_vertical",
      ":/img/tool_bar/down_arrow",
  };
  // The checks are expectations, not assertions, so one run goes through the whole list and names
  // each picture that fails.
  for (const QString& name : names) {
    EXPECT_TRUE(QFile::exists(name)) << name.toStdString();
    // A QIcon built from a path can look valid without its image being loaded. Asking for a pixmap
    // forces the load, so a file that exists but cannot be decoded fails here.
    EXPECT_FALSE(QIcon(name).pixmap(24, 24).isNull()) << name.toStdString();
  }
}

}  // namespace
}  // namespace cantiva
