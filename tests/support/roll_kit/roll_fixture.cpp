#include "roll_fixture.h"

#include <QTest>

#include "view/canvas/scale_y_axes.h"
#include "view/canvas/scaled_x_axis.h"
#include "view/canvas/time_scale_widget.h"
#include "view/piano/roll/piano_roll_widget.h"
#include "view/piano/roll/roll_units.h"

namespace cantiva::test {

namespace {

const QSize kViewport(1000, 600);
constexpr int kEighthCells = 8;

}  // namespace

RollTest::RollTest() {
  BuildRollSong({.cells = kEighthCells, .rap_type = roll::kRapTypeKeyPitch});
  MakeRoll();
}

void RollTest::MakeRoll() {
  page_ = std::make_unique<QWidget>();
  state_ = new PianoState(page_.get());
  view_ = new PianoWidget(state_, page_.get());
  const int left = view_->piano_roll()->sizeHint().width();
  view_->resize(kViewport.width() + left, kViewport.height() + view_->time_scale()->height());
  page_->resize(view_->size());
  page_->show();
  EXPECT_TRUE(QTest::qWaitForWindowExposed(page_.get()));
}

RollTest::~RollTest() {
  // The items go before the stand-ins they use.
  page_.reset();
}

void RollTest::Open(const std::shared_ptr<SingTrack>& track,
                    const std::shared_ptr<SingPattern>& pattern) {
  state_->SwitchPattern(track, pattern);
}

QPoint RollTest::ViewPoint(double tick, int pitch) const {
  const double h = roll::RowHeight(*state_->scale_y());
  const QPointF scene_point(state_->scale_x()->TickToSceneX(tick),
                            (roll::kHighestPitch - pitch + 0.5) * h);
  return view_->mapFromScene(scene_point);
}

void RollTest::UseTool(MenuEditObj::Control_Type tool) {
  tools_.SetControlType(MenuEditObj::TYPE_NOTES, tool);
  emit state_->SnPianoToolChanged();
}

}  // namespace cantiva::test
