/*
 * Puts the custom title bar on a real dock in a shown window and checks its title, fixed height,
 * close button and float toggle. DockedBar does the wiring for every test, and the tests then act
 * on the bar's buttons or on the dock and look at the other side. The title is read once, when the
 * bar is bound to the dock, so it has to be set before SetDockWidget().
 */
#include "view/create/dock_tool_bar.h"

#include <gtest/gtest.h>

#include <QDockWidget>
#include <QLabel>
#include <QMainWindow>
#include <QPointer>
#include <QPushButton>
#include <QTest>

namespace cantiva::test {
namespace {

// A window with one dock titled |title| wearing the title bar.
struct DockedBar {
  explicit DockedBar(const QString& title) {
    dock = new QDockWidget(title);
    window.addDockWidget(Qt::RightDockWidgetArea, dock);
    dock->setWidget(new QWidget(dock));
    bar = new DockToolBar(dock);
    bar->SetDockWidget(dock);
    dock->setTitleBarWidget(bar);
    window.resize(800, 600);
    window.show();
    // The tests read isVisible(), which is true only once the window is shown.
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
  }

  // The window owns the dock once it is added, and the dock owns the bar, so the two raw pointers
  // last as long as this struct unless the dock is deleted earlier.
  QMainWindow window;
  QDockWidget* dock;
  DockToolBar* bar;
};

TEST(DockToolBarTest, ShowsTheDocksTitleAtBindingTimeAndHidesTheFloatToggle) {
  for (const QString& title : {QStringLiteral("历史记录"), QString()}) {
    SCOPED_TRACE(title.toStdString());
    DockedBar docked(title);
    EXPECT_EQ(docked.bar->title()->text(), title);
    EXPECT_FALSE(docked.bar->dock_btn()->isVisible());
    EXPECT_TRUE(docked.bar->close_btn()->isVisible());
    docked.dock->setWindowTitle(QStringLiteral("later"));
    EXPECT_EQ(docked.bar->title()->text(), title);
  }
}

TEST(DockToolBarTest, StaysThirtyPixelsHighAtAnyDockSize) {
  DockedBar docked(QStringLiteral("聊天"));
  for (const int height : {120, 580}) {
    SCOPED_TRACE(height);
    // resizeDocks() acts on the docked state and resize() below on the floating one.
    docked.window.resizeDocks({docked.dock}, {height}, Qt::Vertical);
    docked.dock->setFloating(true);
    docked.dock->resize(300, height);
    QCoreApplication::processEvents();
    EXPECT_EQ(docked.bar->height(), 30);
    docked.dock->setFloating(false);
  }
}

TEST(DockToolBarTest, CloseHidesTheDockWithoutDeletingIt) {
  DockedBar docked(QStringLiteral("历史记录"));
  // The QPointer turns null if closing deletes the dock, so that is detected without touching
  // freed memory.
  QPointer<QDockWidget> dock = docked.dock;
  QTest::mouseClick(docked.bar->close_btn(), Qt::LeftButton);
  ASSERT_FALSE(dock.isNull());
  EXPECT_TRUE(dock->isHidden());
  dock->show();
  EXPECT_EQ(dock->titleBarWidget(), docked.bar);
  EXPECT_TRUE(docked.bar->isVisible());
}

TEST(DockToolBarTest, TheFloatToggleFloatsAndDocks) {
  DockedBar docked(QStringLiteral("历史记录"));
  // The toggle is hidden, so click() is called on it directly instead of sending a mouse event.
  docked.bar->dock_btn()->click();
  EXPECT_TRUE(docked.dock->isFloating());
  docked.bar->dock_btn()->click();
  EXPECT_FALSE(docked.dock->isFloating());
}

}  // namespace
}  // namespace cantiva::test
