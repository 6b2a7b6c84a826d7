#include <gtest/gtest.h>

#include <QFile>
#include <QIcon>
#include <QImage>

namespace {

// Every picture that the side panels, the home page and the dialogs name, as they name it.
// Each window of these areas adds its paths here.
constexpr const char* kWindowImages[] = {
    // Home window.
    ":/img/home/cantiva_logo",
    ":/img/home/app_name_logo_small",
    ":/img/home/app_name_logo_normal",
    ":/img/tips/close",
    // Works lists of the home window and their delete question.
    ":/img/home/init_tip",
    ":img/tips/uncheck_fade1",
    ":/img/home/default_cbx",
    // Toast icons drawn in the diagnosis dialog.
    ":img/tips/info",
    // Preferences dialog.
    ":/img/dialog/bpm",
    ":/img/dialog/music_set",
    ":/img/tool_bar/down_arrow",
    ":/img/dialog/expand_arrow",
    ":img/tips/cb_checked_tunevale",
    // Search box of the docks.
    ":/img/singer/search_icon",
};

class WindowImagesTest : public ::testing::TestWithParam<const char*> {};

TEST_P(WindowImagesTest, IsEmbeddedAndDraws) {
  const QString path = QString::fromLatin1(GetParam());
  ASSERT_TRUE(QFile::exists(path));
  // Large enough that a wide strip keeps some rows when fitted into the square.
  const QImage drawn = QIcon(path).pixmap(QSize(64, 64)).toImage();
  ASSERT_FALSE(drawn.isNull());
  bool painted = false;
  for (int y = 0; y < drawn.height() && !painted; ++y) {
    for (int x = 0; x < drawn.width() && !painted; ++x) painted = qAlpha(drawn.pixel(x, y)) > 0;
  }
  EXPECT_TRUE(painted);
}

INSTANTIATE_TEST_SUITE_P(Named, WindowImagesTest, ::testing::ValuesIn(kWindowImages));

}  // namespace
