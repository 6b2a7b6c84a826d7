/*
 * Checks the hover bubble that CvToolTiper attaches to a widget: when it appears, where it is
 * placed, how it fades and what hides it. Mouse and leave events are sent straight to a plain
 * widget, the tiper reacts to them as an event filter, and the tests read the state of its
 * CvToolTip. Fades and the automatic hiding follow a hand-advanced clock. A test calls Attach()
 * first, because the other helpers rely on the tiper it creates.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <QMouseEvent>
#include <QTest>
#include <memory>

#include "manual_ui_clock.h"
#include "view/common/tooltip/cv_tool_tiper.h"

namespace cantiva {
namespace {

class TooltipTest : public ::testing::Test {
 protected:
  TooltipTest() {
    widget_.setGeometry(100, 100, 80, 30);
    widget_.show();
  }
  // The tiper goes first, while the widget it watches and the clock still exist. Objects waiting
  // in deleteLater() are then deleted here, as no event loop runs between tests to do it.
  ~TooltipTest() override {
    tiper_.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }

  CvToolTiper* Attach(CvToolTip::Type type, const QString& sub = QString()) {
    tiper_ = std::make_unique<CvToolTiper>(&widget_, type, QStringLiteral("播放"), sub);
    return tiper_.get();
  }
  // Sent directly: QTest::mouseMove drops a move to where the pointer already is.
  void Move(QPoint at) {
    QMouseEvent move(QEvent::MouseMove, at, widget_.mapToGlobal(at), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QCoreApplication::sendEvent(&widget_, &move);
  }
  void Leave() {
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(&widget_, &leave);
  }
  bool Shown() const { return tiper_->tip()->isVisible(); }

  test::ManualUiClock clock_;
  QWidget widget_;
  std::unique_ptr<CvToolTiper> tiper_;
};

TEST_F(TooltipTest, ShowsCentredUnderTheWidgetAndHidesOnLeave) {
  Attach(CvToolTip::kDark);
  EXPECT_FALSE(Shown());
  Move({10, 10});
  ASSERT_TRUE(Shown());
  CvToolTip* tip = tiper_->tip();
  // The two corners are inclusive, so an 80 by 30 widget ends at (79, 29). A size of 80 would put
  // the right edge one pixel too far and could shift the expected centre.
  const QRect rect(widget_.mapToGlobal(QPoint(0, 0)), widget_.mapToGlobal(QPoint(79, 29)));
  EXPECT_EQ(tip->pos(), QPoint((rect.left() + rect.right()) / 2 - (tip->width() - 1) / 2,
                               rect.top() + tip->height() - 1 + 4));
  Leave();
  EXPECT_FALSE(Shown());
}

TEST_F(TooltipTest, TopOfTheBubbleFollowsItsOwnHeightNotTheWidgets) {
  // A 20-pixel-high bubble under a rectangle whose top is at y = 100: 100 + 19 + 4.
  CvToolTip tip(CvToolTip::kDark, QStringLiteral("播放"), QString());
  tip.setFixedSize(60, 20);
  // Horizontally, (0 + 99) / 2 = 49 less (60 − 1) / 2 = 29 gives 20. The last rectangle has a
  // negative centre: (−50 − 11) / 2 is −30, because integer division rounds towards zero. The
  // bottom edges differ widely while y stays 123.
  const struct {
    QRect rect;
    QPoint top_left;
  } cases[] = {
      {QRect(QPoint(0, 100), QPoint(99, 129)), QPoint(49 - 29, 123)},
      {QRect(QPoint(0, 100), QPoint(99, 499)), QPoint(49 - 29, 123)},
      {QRect(QPoint(-50, 100), QPoint(-11, 110)), QPoint(-30 - 29, 123)},
  };
  for (const auto& c : cases) {
    tip.changePos(c.rect);
    EXPECT_EQ(tip.pos(), c.top_left) << c.rect.bottom();
  }
}

TEST_F(TooltipTest, MovingInsideDoesNotMoveOrRestartTheBubbleWhichHidesAfterTenSeconds) {
  Attach(CvToolTip::kDark);
  Move({10, 10});
  const QPoint placed = tiper_->tip()->pos();
  clock_.Advance(CvToolTip::kHideMs - 100);

  Move({50, 20});
  EXPECT_EQ(tiper_->tip()->pos(), placed);
  // Exactly kHideMs since the bubble appeared. Had the move in between restarted the time, it
  // would still be visible here.
  clock_.Advance(100);
  EXPECT_FALSE(Shown());
  Move({51, 20});
  EXPECT_TRUE(Shown());
}

TEST_F(TooltipTest, PressHidesATypeOneBubbleUntilThePointerLeavesAndComesBack) {
  Attach(CvToolTip::kPressHides);
  Move({10, 10});
  ASSERT_TRUE(Shown());
  QTest::mousePress(&widget_, Qt::LeftButton, {}, QPoint(10, 10));
  EXPECT_FALSE(Shown());
  Move({20, 10});
  EXPECT_FALSE(Shown());
  // Moving on inside the widget is not enough after a press; only the leave event makes the next
  // move show the bubble again.
  Leave();
  Move({20, 10});
  EXPECT_TRUE(Shown());
}

TEST_F(TooltipTest, TypeOneFadesInAndTypeZeroShowsOpaqueAtOnce) {
  Attach(CvToolTip::kPressHides);
  Move({10, 10});
  EXPECT_EQ(tiper_->tip()->opacity(), 0.0);
  clock_.Advance(CvToolTip::kFadeMs);
  EXPECT_EQ(tiper_->tip()->opacity(), 1.0);
  Leave();
  tiper_->setType(CvToolTip::kDark);
  Move({10, 10});
  EXPECT_EQ(tiper_->tip()->opacity(), 1.0);
}

// What the bubble draws with: the opacity effect, which only the opacity signal drives.
double DrawnOpacity(const CvToolTip& tip) {
  // The cast is unchecked, so the bubble must carry an opacity effect.
  return static_cast<QGraphicsOpacityEffect*>(tip.graphicsEffect())->opacity();
}

// Out-sine easing over 1800 ms, transparent until the eased time reaches 5/6:
// sin(t·π/2) = 5/6 at t ≈ 0.627 (1129 ms), then (sin(t·π/2) − 5/6) · 6.
TEST_F(TooltipTest, FadeStepsFromTransparentToOpaqueAndHideLeavesItOpaque) {
  // At 1200 ms t is 2/3 and sin(60°) = 0.86603, so (0.86603 − 0.83333) · 6 = 0.19615. At 1000 ms
  // the sine is 0.766, still below 5/6, so nothing is drawn. The times are absolute, and the loop
  // advances the clock by the difference.
  const struct {
    qint64 at_ms;
    double drawn;
  } steps[] = {{0, 0.0}, {1000, 0.0}, {1200, 0.19615}, {1500, 0.79555}, {1800, 1.0}};
  Attach(CvToolTip::kPressHides);
  Move({10, 10});
  qint64 now = 0;
  for (const auto& step : steps) {
    clock_.Advance(step.at_ms - now);
    now = step.at_ms;
    EXPECT_NEAR(DrawnOpacity(*tiper_->tip()), step.drawn, 1e-3) << step.at_ms << " ms";
  }
  Leave();
  clock_.Advance(600);
  EXPECT_FALSE(Shown());
  EXPECT_EQ(DrawnOpacity(*tiper_->tip()), 1.0);
  Move({10, 10});
  EXPECT_EQ(DrawnOpacity(*tiper_->tip()), 0.0);
}

TEST_F(TooltipTest, DisabledTiperShowsNothingAndLetsEveryEventThrough) {
  Attach(CvToolTip::kDark);
  tiper_->setEnabled(false);
  QMouseEvent move(QEvent::MouseMove, QPointF(10, 10), QPointF(110, 110), Qt::NoButton,
                   Qt::NoButton, Qt::NoModifier);
  // Returning false lets Qt pass the event on to the widget, which must keep working while its
  // bubble is switched off.
  EXPECT_FALSE(tiper_->eventFilter(&widget_, &move));
  Move({10, 10});
  EXPECT_FALSE(Shown());
  tiper_->setEnabled(true);
  Move({11, 10});
  EXPECT_TRUE(Shown());
}

TEST_F(TooltipTest, EmptySubTextHidesTheSubLabel) {
  Attach(CvToolTip::kDark, QStringLiteral("Space"));
  const auto labels = tiper_->tip()->findChildren<QLabel*>();
  ASSERT_EQ(labels.size(), 2);
  // Asks isHidden() because the bubble itself has not been shown: isVisible() would be false for
  // both labels whatever the sub text is.
  EXPECT_FALSE(labels.at(1)->isHidden());
  tiper_->setSubText(QString());
  EXPECT_TRUE(labels.at(1)->isHidden());
}

}  // namespace
}  // namespace cantiva
