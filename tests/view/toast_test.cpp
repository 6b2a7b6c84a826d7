/*
 * Drives a CvToast with a hand-advanced clock, so display times and fades are checked without real
 * waiting. Tests pass texts to showTips, move the clock on and read the window opacity, the
 * visibility or the child widgets, which are looked up by object name. A text given while another
 * is on screen waits its turn, so a test that needs its next text shown at once first lets the old
 * one run out or clicks close_bt.
 */
#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <memory>

#include "manual_ui_clock.h"
#include "view/common/toast/cv_toast.h"

namespace cantiva {
namespace {

class ToastTest : public ::testing::Test {
 protected:
  ToastTest() : toast_(std::make_unique<CvToast>()) {}

  QString Shown() const { return toast_->findChild<QLabel*>("content_text")->text(); }
  const QLabel* Label() const { return toast_->findChild<QLabel*>("content_text"); }
  bool IconShown() const { return !toast_->findChild<QLabel*>("tips_img")->pixmap().isNull(); }

  // How long the message on screen stays before its fade-out begins, counted from its
  // fade-in.
  qint64 DisplayedFor() {
    // The loop stops at the first millisecond with an opacity below 1.0, which is one past the
    // start of the fade-out, hence the 1 taken off: a stop at start + 1501 gives 1500. The 10000
    // ms bound ends the loop if the toast never fades, and the result is then 9999.
    const qint64 start = clock_.now();
    clock_.Advance(CvToast::kFadeMs);
    while (toast_->windowOpacity() == 1.0 && clock_.now() - start < 10000) clock_.Advance(1);
    return clock_.now() - 1 - start;
  }

  // Declared before toast_, so the clock exists before the toast is built and outlives it.
  test::ManualUiClock clock_;
  std::unique_ptr<CvToast> toast_;
};

TEST_F(ToastTest, DisplayTimeGrowsWithTheLengthOfTheShownText) {
  // The lengths sit on both sides of each step: 9 and 10 characters, then 19 and 20.
  const struct {
    int length;
    qint64 display_ms;
  } cases[] = {{1, 1500}, {9, 1500}, {10, 2250}, {19, 2250}, {20, 3000}, {60, 3000}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.length);
    toast_->showTips(ToastMsg::TOAST_INFO, QString(c.length, QChar(u'音')));
    EXPECT_EQ(DisplayedFor(), c.display_ms);
    // DisplayedFor() leaves the toast 1 ms into its fade-out. A full fade more hides it, so the
    // next case's text is shown at once instead of being queued.
    clock_.Advance(CvToast::kFadeMs);
    EXPECT_FALSE(toast_->isVisible());
  }
}

TEST_F(ToastTest, FadesInAndOutOverTwoHundredMilliseconds) {
  toast_->showTips(ToastMsg::TOAST_SUCCESS, QStringLiteral("导出成功"));
  EXPECT_TRUE(toast_->isVisible());
  clock_.Advance(CvToast::kFadeMs / 2);
  EXPECT_GT(toast_->windowOpacity(), 0.3);
  EXPECT_LT(toast_->windowOpacity(), 0.7);
  // The display time runs from the start of the fade-in: halfway through the fade-out now.
  clock_.Advance(CvToast::kShortDisplayMs);
  EXPECT_TRUE(toast_->isVisible());
  EXPECT_GT(toast_->windowOpacity(), 0.3);
  EXPECT_LT(toast_->windowOpacity(), 0.7);
  clock_.Advance(CvToast::kFadeMs / 2);
  EXPECT_FALSE(toast_->isVisible());
}

TEST_F(ToastTest, QueuedTextsFollowInOrderAndEqualTextsAreShownOnce) {
  toast_->showTips(ToastMsg::TOAST_INFO, QStringLiteral("第一条"));
  toast_->showTips(ToastMsg::TOAST_INFO, QStringLiteral("第一条"));  // on screen
  toast_->showTips(ToastMsg::TOAST_ERROR, QStringLiteral("第二条"));
  toast_->showTips(ToastMsg::TOAST_INFO, QStringLiteral("第二条"));  // queued, other level
  toast_->showTips(ToastMsg::TOAST_NORMAL, QStringLiteral("第三条"));
  toast_->showTips(ToastMsg::TOAST_NORMAL, QString());  // ignored
  QStringList seen;
  // Samples every 50 ms and notes a text only when it differs from the last one noted. Three texts
  // never reach the limit of five, so the loop runs its full 20 seconds and the toast must be
  // hidden by the end.
  for (int step = 0; step < 20000 && seen.size() < 5; step += 50) {
    if (toast_->isVisible() && (seen.isEmpty() || seen.last() != Shown())) seen.append(Shown());
    clock_.Advance(50);
  }
  EXPECT_EQ(seen, QStringList({"第一条", "第二条", "第三条"}));
  EXPECT_FALSE(toast_->isVisible());
}

TEST_F(ToastTest, LowerCaseGrpcIsRemovedEverywhereAndUpperCaseStays) {
  toast_->showTips(ToastMsg::TOAST_ERROR, QStringLiteral("grpc错误grpc GRPC"));
  EXPECT_EQ(Shown(), QStringLiteral("错误 GRPC"));
}

TEST_F(ToastTest, ShortTextGetsFiveSpareWidthAndLongTextWrapsAt480) {
  toast_->showTips(ToastMsg::TOAST_INFO, QStringLiteral("短"));
  const int short_width = Label()->width();
  const QFontMetrics metrics(QFont(QStringLiteral("Microsoft YaHei"), 14));
  EXPECT_EQ(short_width, metrics.boundingRect(QStringLiteral("短")).width() + 5);
  // Without the click the long text would wait behind the short one and the label would still have
  // the short width.
  toast_->findChild<QPushButton*>("close_bt")->click();
  toast_->showTips(ToastMsg::TOAST_INFO, QString(200, QChar(u'长')));
  EXPECT_EQ(Label()->width(), CvToast::kMaxTextWidth);
  EXPECT_TRUE(Label()->wordWrap());
}

TEST_F(ToastTest, EachLevelShowsItsIconAndAnUnknownLevelNone) {
  const struct {
    int level;
    bool icon;
  } cases[] = {{0, true}, {1, true}, {2, true}, {3, true}, {7, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.level);
    toast_->showTips(static_cast<ToastMsg::TOAST_LEVEL>(c.level),
                     QStringLiteral("提示%1").arg(c.level));
    EXPECT_EQ(IconShown(), c.icon);
    toast_->findChild<QPushButton*>("close_bt")->click();
  }
}

TEST_F(ToastTest, CloseButtonReplacesTheMessageAtOnceWithTheNextQueuedOne) {
  toast_->showTips(ToastMsg::TOAST_INFO, QStringLiteral("第一条"));
  toast_->showTips(ToastMsg::TOAST_INFO, QStringLiteral("第二条"));
  clock_.Advance(CvToast::kFadeMs);
  QTest::mouseClick(toast_->findChild<QPushButton*>("close_bt"), Qt::LeftButton);
  EXPECT_TRUE(toast_->isVisible());
  EXPECT_EQ(Shown(), QStringLiteral("第二条"));
}

TEST_F(ToastTest, ReleaseStopsEverythingAndCloses) {
  toast_->showTips(ToastMsg::TOAST_INFO, QStringLiteral("第一条"));
  toast_->showTips(ToastMsg::TOAST_INFO, QStringLiteral("第二条"));
  toast_->release();
  EXPECT_FALSE(toast_->isVisible());
  // Long enough for the second text to have come up if release() had left it in the queue.
  clock_.Advance(10000);
  EXPECT_FALSE(toast_->isVisible());
}

}  // namespace
}  // namespace cantiva
