/*
 * Tests the log window, the control that forwards messages to it, and the address kept by
 * LogCenter. The control makes its window on demand and drops messages until the first show or
 * hide of a known type; after that, a message from the user-interface thread is appended at once
 * and one from a worker goes through the event loop. Hence the tests run processEvents before they
 * read the text.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>
#include <algorithm>
#include <thread>

#include "models/telemetry/log_center.h"
#include "util/single_instance.h"
#include "view/shell/log/app_monitor_control.h"

namespace cantiva {
namespace {

// A fresh control each test: forwarding starts off.
class AppMonitorControlTest : public ::testing::Test {
 protected:
  // Works before any show or hide as well, since window() makes the window if there is none yet.
  QString WindowText() { return control_.window(AppMonitorControl::AI_RENDER)->text(); }

  AppMonitorControl control_;
};

// Whether a log window stands among the application's top-level widgets.
bool AnyLogWindowExists() {
  // The list includes hidden widgets, so a window that was made but not shown is found too. A
  // window left over from another test would be found as well.
  const QWidgetList windows = QApplication::topLevelWidgets();
  return std::any_of(windows.begin(), windows.end(), [](QWidget* window) {
    return qobject_cast<AppLogMonitorWidget*>(window) != nullptr;
  });
}

TEST(AppMonitorControlStartTest, MakesItsWindowOnlyWhenItIsFirstAskedFor) {
  AppMonitorControl control;
  EXPECT_FALSE(AnyLogWindowExists());
  control.showOrHideMonitorWidget(AppMonitorControl::AI_RENDER, false);
  EXPECT_TRUE(AnyLogWindowExists());
}

TEST_F(AppMonitorControlTest, MessagesBeforeTheFirstShowOrHideAreDropped) {
  control_.sendAIRenderOnceMsg(QString("early"));
  QCoreApplication::processEvents();
  EXPECT_EQ(WindowText(), "");
}

TEST_F(AppMonitorControlTest, AfterHidingOnceMessagesFromAnyThreadReachTheHiddenWindow) {
  // Hiding turns forwarding on just as showing does; what counts is that the call was made for a
  // known type.
  control_.showOrHideMonitorWidget(AppMonitorControl::AI_RENDER, false);
  std::thread worker([this] { control_.sendAIRenderOnceMsg(std::string("from a worker")); });
  worker.join();
  control_.sendAIRenderOnceMsg(QString("on the ui thread"));
  QCoreApplication::processEvents();
  EXPECT_FALSE(control_.window(AppMonitorControl::AI_RENDER)->isVisible());
  // The worker's line is queued to the user-interface thread; the other one is appended at once.
  EXPECT_EQ(WindowText(), "on the ui thread\nfrom a worker\n");
}

TEST_F(AppMonitorControlTest, ATypeWithoutWindowChangesNothingNotEvenTheFlag) {
  // No window belongs to the value 5. Had the call switched forwarding on all the same, the
  // message below would appear in the text.
  control_.showOrHideMonitorWidget(static_cast<AppMonitorControl::MONITOR_TYPE>(5), true);
  control_.sendAIRenderOnceMsg(QString("dropped"));
  QCoreApplication::processEvents();
  EXPECT_EQ(WindowText(), "");
}

TEST(AppLogMonitorWidgetTest, TextRestartsOnceItPassesTheLimit) {
  AppLogMonitorWidget window;
  const QString line(1000, 'x');
  for (int i = 0; i < 5; ++i) window.insertText(line);
  // 5 lines of 1001 characters: the fifth found 4004 characters, under the limit.
  EXPECT_EQ(window.text().size(), 5 * 1001);
  // The text now holds 5005 characters, over the limit, so it is cleared before the new line goes
  // in and just "next" remains.
  window.insertText("next");
  EXPECT_EQ(window.text(), "next\n");
}

TEST(AppLogMonitorWidgetTest, FormHasItsNamesAndSize) {
  AppLogMonitorWidget window;
  EXPECT_EQ(window.objectName(), "cantiva__AppLogMonitorWidget");
  EXPECT_EQ(window.minimumSize(), QSize(540, 700));
  const auto* text = window.findChild<QPlainTextEdit*>("log_text");
  ASSERT_NE(text, nullptr);
  EXPECT_TRUE(text->isReadOnly());
}

TEST(LogCenterTest, AddressIsEmptyUntilSetAndReadSafelyFromAnotherThread) {
  LogCenter center;
  EXPECT_EQ(center.getA2MUrl(), "");
  // Reads overlap the writes on purpose. What the reader gets depends on timing, so it is ignored,
  // and the last address set is checked after the join.
  std::thread reader([&] {
    for (int i = 0; i < 1000; ++i) center.getA2MUrl();
  });
  for (int i = 0; i < 1000; ++i) center.setA2MUrl(QString("http://127.0.0.1:%1").arg(i));
  reader.join();
  EXPECT_EQ(center.getA2MUrl(), "http://127.0.0.1:999");
}

}  // namespace
}  // namespace cantiva
