/*
 * Plays both the user and the server against the cloud task button and the list it opens: tasks go
 * in through the button, replies come as emitted hub signals, and results are read from the rows,
 * the button's state and the toasts. The arc is checked by advancing the fixture's clock, not by
 * waiting. A task is told apart by its file's content, so tests that need two rows write different
 * bytes.
 */
#include "view/create/cloud_task/task_layout.h"

#include <gtest/gtest.h>

#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QTest>

#include "task_fixture.h"
#include "view/create/cloud_task/task_item.h"
#include "view/create/cloud_task/task_loading.h"

namespace cantiva::test {
namespace {

class TaskListTest : public TaskTest {
 protected:
  // window_ is declared before button_, so it exists when its address is passed. As the parent it
  // owns the button, hence the raw pointer without a delete.
  TaskListTest() : button_(new TaskLoading(&window_)) { window_.resize(800, 600); }
  // The body runs before the members are destroyed, so rows waiting for a deferred delete go while
  // window_ and the list still exist.
  ~TaskListTest() override { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

  TaskLayout* list() const { return button_->taskLayout(); }
  QListWidget* rows() const { return list()->findChild<QListWidget*>("task_list_"); }
  TaskItem* Row(int index) const {
    return static_cast<TaskItem*>(rows()->itemWidget(rows()->item(index)));
  }
  // Asking changes state: the clock moves on by 100 ms, so other timers on it may fire too.
  bool Spinning() {
    const int before = button_->arcAngle();
    clock_.Advance(100);
    return button_->arcAngle() != before;
  }

  QWidget window_;
  TaskLoading* button_;
};

TEST_F(TaskListTest, TwoFilesGiveTwoRowsNewestOnTopAndASpinningButton) {
  EXPECT_FALSE(button_->isVisibleTo(&window_));
  EXPECT_EQ(button_->arcAngle(), 30);
  EXPECT_EQ(button_->size(), QSize(48, 48));
  const QString first = MakeFile("one.wav", "1");
  const QString second = MakeFile("two.wav", "2");
  button_->AddTask(Separation(first, dir_.path()));
  button_->AddTask(Separation(second, dir_.path()));
  ASSERT_EQ(rows()->count(), 2);
  EXPECT_EQ(Row(0)->cur_path(), second);
  EXPECT_EQ(Row(1)->cur_path(), first);
  // The window is not shown in this test, so isVisible() would be false whatever the button does.
  EXPECT_TRUE(button_->isVisibleTo(&window_));
  EXPECT_TRUE(Spinning());
  EXPECT_EQ(DrainToasts(), (QStringList{"添加任务成功：" + first, "添加任务成功：" + second}));
}

TEST_F(TaskListTest, ACopyOfAListedFileOrAMissingFileIsRefused) {
  button_->AddTask(Separation(MakeFile("one.wav", "same"), dir_.path()));
  DrainToasts();
  // Another name but the same bytes: the refusal goes by content, not by path.
  button_->AddTask(Separation(MakeFile("copy.wav", "same"), dir_.path()));
  EXPECT_EQ(rows()->count(), 1);
  EXPECT_EQ(DrainToasts(), QStringList{"添加失败：任务已存在"});
  EXPECT_FALSE(list()->CanAddTask(dir_.filePath("missing.wav")));
}

TEST_F(TaskListTest, AFailedTaskAloneKeepsTheButtonWithoutSpinning) {
  button_->AddTask(Separation(MakeFile("one.wav", "1"), dir_.path()));
  button_->AddTask(Separation(MakeFile("two.wav", "2"), dir_.path()));
  // Row 0 is two.wav, the newest. Its failure leaves the row in place, so Row(1) below is still
  // one.wav, and the count limit reply removes that one.
  emit hub_.SnRepCheckTaskStatusFailByNet(Row(0)->cur_hash(), "no");
  EXPECT_TRUE(Spinning()) << "the other task still runs";
  emit hub_.SnRepTaskCountLimit(Row(1)->cur_hash());
  ASSERT_EQ(rows()->count(), 1);
  EXPECT_TRUE(button_->isVisibleTo(&window_));
  EXPECT_FALSE(Spinning());
}

TEST_F(TaskListTest, ClosingTheLastRowHidesBothAndDeletesTheRowLater) {
  button_->AddTask(Separation(MakeFile("one.wav", "1"), dir_.path()));
  window_.show();
  QTest::mouseClick(button_, Qt::LeftButton);
  EXPECT_TRUE(list()->isVisible());
  // QPointer turns null once the row is destroyed, which tells leaving the list from being
  // deleted.
  QPointer<TaskItem> item = Row(0);
  QTest::mouseClick(item->findChild<QPushButton*>("close_btn_"), Qt::LeftButton);
  EXPECT_EQ(rows()->count(), 0) << "the row leaves at once";
  EXPECT_FALSE(item.isNull()) << "its widget outlives the click that closed it";
  EXPECT_FALSE(list()->isVisible());
  EXPECT_FALSE(button_->isVisible());
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(item.isNull());
}

TEST_F(TaskListTest, EachClickTogglesTheListWithItsCornerAtThePointer) {
  button_->AddTask(Separation(MakeFile("one.wav", "1"), dir_.path()));
  window_.show();
  const QPoint at(20, 30);
  QTest::mouseClick(button_, Qt::LeftButton, {}, at);
  EXPECT_TRUE(list()->isVisible());
  const QPoint pointer = button_->mapToGlobal(at);
  // With the pointer at global (720, 530) the list would open at (320, 347).
  EXPECT_EQ(list()->pos(), QPoint(pointer.x() - 400, pointer.y() - 183));
  QTest::mouseClick(button_, Qt::LeftButton, {}, at);
  EXPECT_FALSE(list()->isVisible());
}

TEST_F(TaskListTest, AClickOutsideTheOpenListClosesItAndOnItsButtonDoesNotReopenIt) {
  button_->AddTask(Separation(MakeFile("one.wav", "1"), dir_.path()));
  window_.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window_));
  const struct {
    const char* where;
    QPoint point;
  } cases[] = {{"beside the button", QPoint(700, 500)},
               {"on the button", button_->mapTo(&window_, button_->rect().center())}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.where);
    // A click toggles, so each round needs the list closed by the round before.
    QTest::mouseClick(button_, Qt::LeftButton);
    ASSERT_TRUE(list()->isVisible());
    // Through the window system, as a real click comes, so that the open list sees it.
    QTest::mouseClick(window_.windowHandle(), Qt::LeftButton, {}, c.point);
    EXPECT_FALSE(list()->isVisible());
  }
}

}  // namespace
}  // namespace cantiva::test
