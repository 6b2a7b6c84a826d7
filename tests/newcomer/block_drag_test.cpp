// A newcomer drags the new work's block along its row at a hand's pace.
#include <gtest/gtest.h>

#include <QTest>
#include <QUndoStack>
#include <algorithm>

#include "newcomer_fixture.h"
#include "view/create/create_main_window.h"
#include "view/edit/session/song_session.h"
#include "view/piano/piano_state.h"
#include "view/piano/roll/piano_widget.h"
#include "view/track/item/base_pattern_item.h"
#include "view/track/track_state.h"
#include "view/track/track_widget.h"
#include "works/bean/pattern/sing_pattern.h"

namespace cantiva::test {
namespace {

// A hand's drag: 130 px in 7 steps, 20 ms apart.
constexpr int kDragPixels = 130;
constexpr int kDragSteps = 7;
constexpr int kStepMs = 20;

TEST_F(NewcomerTest, ABlockDraggedAtAHandsPaceMovesInOneUndoStep) {
  SignInWithQrCode();
  CreateMainWindow* editor = StartCreation();
  ASSERT_NE(editor, nullptr);
  auto* tracks = editor->track_area()->findChild<TrackWidget*>();
  ASSERT_NE(tracks, nullptr);
  const std::shared_ptr<SingPattern> pattern = Roll()->state()->pattern();
  const BasePatternItem* block = tracks->state()->GetPatternItemByPattern(pattern);
  ASSERT_NE(block, nullptr);
  const int start = pattern->real_pos();
  QUndoStack* history = SongSession::instance()->stack();
  const int steps_before = history->count();

  // Well inside the block, away from the edges that trim it.
  const QRectF box = block->boundingRect();
  const QPoint from = tracks->mapFromScene(
      block->mapToScene(QPointF(std::min(box.width() / 2, 30.0), box.center().y())));
  QWidget* viewport = tracks->viewport();
  QTest::mousePress(viewport, Qt::LeftButton, Qt::NoModifier, from);
  for (int step = 1; step <= kDragSteps; ++step) {
    QTest::qWait(kStepMs);
    QTest::mouseMove(viewport, from + QPoint(kDragPixels * step / kDragSteps, 0));
  }
  QTest::qWait(kStepMs);
  QTest::mouseRelease(viewport, Qt::LeftButton, Qt::NoModifier, from + QPoint(kDragPixels, 0));

  EXPECT_GT(pattern->real_pos(), start);
  EXPECT_EQ(history->count(), steps_before + 1);
}

}  // namespace
}  // namespace cantiva::test
