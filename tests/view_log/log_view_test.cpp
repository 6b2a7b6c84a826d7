/*
 * Checks the log widget: when it throws old text away, how it spaces lines, that it keeps the
 * newest line in view and from when it listens to the tools service. Most tests hand lines
 * directly to SlReceiveRenderingLog and inspect the text area; the last one goes through the
 * service's signal, also from a second thread.
 */
#include <gtest/gtest.h>

#include <QAbstractTextDocumentLayout>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <QTextEdit>
#include <thread>

#include "models/module/tools_module_service.h"
#include "util/scoped_instance_override.h"
#include "view/common/log/logcat_rendering_widget.h"

namespace cantiva {
namespace {

TEST(LogViewTest, ClearsOnlyOnceThePastTextIsLongerThan4096) {
  const struct {
    int held;
    QString expected_start;
  } cases[] = {{4096, "x"}, {4097, "新行"}};  // one earlier line with its line break
  for (const auto& c : cases) {
    SCOPED_TRACE(c.held);
    LogcatRenderingWidget view;
    // The widget adds a line break, so held − 1 characters make a text of exactly |held|. At 4096
    // the old text stays; at 4097 it is gone before the new line is added.
    view.SlReceiveRenderingLog(QString(c.held - 1, 'x'));
    ASSERT_EQ(view.text_area()->toPlainText().size(), c.held);
    view.SlReceiveRenderingLog(QStringLiteral("新行"));
    EXPECT_TRUE(view.text_area()->toPlainText().startsWith(c.expected_start));
    EXPECT_TRUE(view.text_area()->toPlainText().endsWith("新行\n"));
  }
}

// Lines are 40 px high with 20 px below each, also after the text was cleared.
TEST(LogViewTest, EveryLineIsSetAtItsFixedHeightAndMargin) {
  LogcatRenderingWidget view;
  view.resize(800, 300);
  view.show();
  // With its line break this text is one character over the limit, so the next line clears it and
  // 第0行 becomes the first block.
  view.SlReceiveRenderingLog(QString(LogcatRenderingWidget::kMaxKeptCharacters, 'x'));
  for (int i = 0; i < 3; ++i) view.SlReceiveRenderingLog(QStringLiteral("第%1行").arg(i));
  QCoreApplication::processEvents();
  QTextDocument* document = view.text_area()->document();
  ASSERT_TRUE(view.text_area()->toPlainText().startsWith(QStringLiteral("第0行")));
  const QAbstractTextDocumentLayout* layout = document->documentLayout();
  const QTextBlock first = document->firstBlock();
  const QTextBlock second = first.next();
  const QTextBlock third = second.next();
  // The distance between two block tops covers the line height and the margin, 60 in total.
  EXPECT_EQ(layout->blockBoundingRect(second).top() - layout->blockBoundingRect(first).top(),
            40 + 20);
  EXPECT_EQ(layout->blockBoundingRect(third).top() - layout->blockBoundingRect(second).top(),
            40 + 20);
}

TEST(LogViewTest, NewestLineStaysInSight) {
  LogcatRenderingWidget view;
  view.resize(800, 300);
  view.show();
  for (int i = 0; i < 50; ++i) view.SlReceiveRenderingLog(QStringLiteral("第%1行").arg(i));
  QCoreApplication::processEvents();
  const QScrollBar* bar = view.text_area()->verticalScrollBar();
  // Makes sure there is something to scroll; with a maximum of 0 the next check would hold
  // trivially.
  EXPECT_GT(bar->maximum(), 0);
  EXPECT_EQ(bar->value(), bar->maximum());
}

TEST(LogViewTest, ReceivesTheRenderingLogOnlyAfterInitViewAlsoFromOtherThreads) {
  ToolsModuleService tools;
  // Set before the view is built and undone after it is destroyed, so the view meets only this
  // service.
  ScopedInstanceOverride<ToolsModuleService> scoped(&tools);
  LogcatRenderingWidget view;
  emit tools.SnSendRenderingLog(QStringLiteral("[LOG_CAT_RENDERING] 4.0 早"));
  EXPECT_TRUE(view.text_area()->toPlainText().isEmpty());
  view.InitView();
  std::thread worker([&tools] { emit tools.SnSendRenderingLog("[LOG_CAT_RENDERING] 5.1 a"); });
  worker.join();
  // Runs the event loop while waiting, which a signal from another thread needs to be delivered in
  // the view's own thread.
  ASSERT_TRUE(QTest::qWaitFor([&] { return !view.text_area()->toPlainText().isEmpty(); }));
  // The exact match also shows that the line sent before InitView() is not delivered later.
  EXPECT_EQ(view.text_area()->toPlainText(), QStringLiteral("[LOG_CAT_RENDERING] 5.1 a\n"));
}

}  // namespace
}  // namespace cantiva
