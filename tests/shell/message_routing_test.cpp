/*
 * Checks which log lines reach the tools bus as rendering lines. A line has to come from a named
 * category and carry the rendering tag; each of the two conditions is broken in a test of its own.
 * The routing is installed and removed around each test of the fixture, since message handling is
 * shared by the whole process.
 */
#include "view/shell/log/message_routing.h"

#include <gtest/gtest.h>

#include <QDebug>
#include <QLoggingCategory>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QThread>
#include <thread>

#include "launcher/app_launcher.h"
#include "models/module/tools_module_service.h"
#include "view/common/log/shell_log.h"

Q_LOGGING_CATEGORY(lcRenderingTest, "cantiva.test.rendering")

namespace cantiva {
namespace {

class MessageRoutingTest : public ::testing::Test {
 protected:
  void SetUp() override { InstallMessageRouting(); }
  void TearDown() override { RestoreMessageRouting(); }
};

TEST_F(MessageRoutingTest, ANamedCategoryRenderingLineFromAWorkerReachesTheBusOnTheUiThread) {
  QObject receiver;
  QStringList received;
  QThread* receiving_thread = nullptr;
  QObject::connect(ToolsModuleService::instance(), &ToolsModuleService::SnSendRenderingLog,
                   &receiver, [&](const QString& text) {
                     received.append(text);
                     receiving_thread = QThread::currentThread();
                   });
  std::thread worker([] { qCWarning(lcRenderingTest) << "LOG_CAT_RENDERING fragment 3 done"; });
  worker.join();
  // The line comes from another thread and may need this thread's event loop to arrive, so the
  // test waits for it instead of looking right after the join.
  ASSERT_TRUE(test::WaitUntil([&] { return !received.isEmpty(); }));
  EXPECT_TRUE(received[0].contains("LOG_CAT_RENDERING fragment 3 done"));
  EXPECT_EQ(receiving_thread, QThread::currentThread());
}

TEST_F(MessageRoutingTest, DefaultCategoryLinesAreDiscardedBeforeTheHandler) {
  QSignalSpy spy(ToolsModuleService::instance(), &ToolsModuleService::SnSendRenderingLog);
  // Both lines carry the rendering tag, so it is the default category alone that keeps them off
  // the bus. With the category switched off, the message is not even passed to a handler.
  qWarning().noquote() << CV_LOG_PREFIX(kLogCatRendering) << "own line";
  qDebug() << "LOG_CAT_RENDERING";
  QCoreApplication::processEvents();
  EXPECT_EQ(spy.count(), 0);
  EXPECT_FALSE(QLoggingCategory::defaultCategory()->isWarningEnabled());
}

TEST_F(MessageRoutingTest, OtherNamedLinesDoNotReachTheBus) {
  QSignalSpy spy(ToolsModuleService::instance(), &ToolsModuleService::SnSendRenderingLog);
  // Here the category is a named one and the tag is the wrong one.
  qCWarning(lcRenderingTest) << "LOG_CAT_WORK saved";
  QCoreApplication::processEvents();
  EXPECT_EQ(spy.count(), 0);
}

TEST(ShellLogTest, PrefixHoldsTagFunctionLineAndThreadHandle) {
  const QString prefix = ShellLogPrefix("LOG_CAT_APP", "InitCantiva", 12);
  EXPECT_TRUE(
      QRegularExpression("^\\[LOG_CAT_APP\\]\\[InitCantiva:12\\]\\[ThreadId:0x[0-9a-f]+\\]$")
          .match(prefix)
          .hasMatch())
      << prefix.toStdString();
}

}  // namespace
}  // namespace cantiva
