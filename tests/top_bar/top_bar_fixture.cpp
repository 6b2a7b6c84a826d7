/*
 * Builds the bar under test and drives it with simulated clicks, keys and rendering answers
 * emitted on the hub.
 */
#include "top_bar_fixture.h"

#include <QTest>

namespace cantiva::test {

void TopBarTest::MakeBar() {
  OpenCurrentWork();
  bar_ = std::make_unique<TipNotingBar>();
  bar_->InitView();
  bar_->InitData();
  bar_->show();
  bar_->activateWindow();
  // Key clicks and shortcuts depend on an active window, so the tests must not start before this.
  EXPECT_TRUE(QTest::qWaitForWindowActive(bar_.get()));
}

void TopBarTest::Deliver(WorkRenderingResponseEvent::WorkRenderingResponseEventType type,
                         const std::shared_ptr<SingPattern>& pattern, uint64_t hash) {
  WorkRenderingResponseEvent event(type);
  event.setPatternId(pattern->pattern_id());
  event.setFraHash(hash);
  emit hub_.SnRepRenderingByWorkRendering(event);
}

void TopBarTest::Click(QWidget* control) { QTest::mouseClick(control, Qt::LeftButton); }

void TopBarTest::Type(QWidget* field, const QString& text) {
  field->setFocus();
  // Selecting everything first lets one Backspace clear the old text.
  QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
  QTest::keyClick(field, Qt::Key_Backspace);
  QTest::keyClicks(field, text);
  QTest::keyClick(field, Qt::Key_Return);
}

}  // namespace cantiva::test
