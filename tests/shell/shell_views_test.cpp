/*
 * Builds the home window and the work list panel directly, outside the program's start stages, and
 * pins their object names, sizes and styling. Inner widgets are found by object name, so renaming
 * one fails these tests.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>

#include "view/home/home_widget.h"
#include "view/work_list/work_list_widget.h"

namespace cantiva {
namespace {

TEST(HomeWidgetTest, FormIsCentredOnThePrimaryScreenWithItsLogos) {
  HomeWidget home;
  EXPECT_EQ(home.objectName(), "cantiva__HomeWidget");
  EXPECT_EQ(home.size(), QSize(890, 532));
  EXPECT_EQ(home.windowTitle(), QString::fromUtf8("Tunevale·Cantiva"));
  EXPECT_TRUE(home.testAttribute(Qt::WA_TranslucentBackground));
  const auto* start = home.findChild<QPushButton*>("jump_cantiva_");
  ASSERT_NE(start, nullptr);
  EXPECT_EQ(start->text(), QString::fromUtf8("开始创作"));
  EXPECT_EQ(start->size(), QSize(550, 120));
  // The position and both logo pixmaps are checked only after InitView. On a 1920x1080 screen the
  // expected corner is ((1920 - 890) / 2, (1080 - 532) / 2) = (515, 274).
  home.InitView();
  const QRect screen = QApplication::primaryScreen()->geometry();
  EXPECT_EQ(home.pos(), QPoint((screen.width() - 890) / 2, (screen.height() - 532) / 2));
  for (const char* name : {"logo_img_", "app_name_logo_lb_"}) {
    const auto* label = home.findChild<QLabel*>(name);
    ASSERT_NE(label, nullptr) << name;
    EXPECT_FALSE(label->pixmap().isNull()) << name;
  }
}

TEST(WorkListWidgetTest, AnEmptyDarkPanel) {
  WorkListWidget panel;
  EXPECT_EQ(panel.objectName(), "cantiva__WorkListWidget");
  EXPECT_EQ(panel.size(), QSize(250, 2000));
  EXPECT_EQ(panel.styleSheet(), "background-color:#282C30;\nborder:none;");
  const auto* child = panel.findChild<QWidget*>("widget");
  ASSERT_NE(child, nullptr);
  // Neither a layout nor a widget may sit in the inner panel, since children() lists both.
  EXPECT_TRUE(child->children().isEmpty());
}

}  // namespace
}  // namespace cantiva
