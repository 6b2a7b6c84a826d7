/*
 * Marks a horizontal range by dragging and fills the ticks in it that hold no pitch with values
 * from the work. Press and move only record positions and repaint; the curve is read, filled and
 * pushed on release. Ticks that already hold a pitch keep it.
 */
#include "view/piano/roll/brush_layer.h"

#include <QGraphicsScene>
#include <QGraphicsSceneMouseEvent>
#include <QPainter>
#include <algorithm>

#include "models/work/user_work_center.h"
#include "view/common/theme/pitch_line_theme.h"
#include "view/edit/session/song_session.h"
#include "view/piano/roll/piano_state.h"
#include "view/piano/roll/pitch_geometry.h"
#include "view/piano/roll/pitch_synthesis_request.h"
#include "view/undo/command/params/curve_edit_command.h"
#include "works/bean/work.h"

namespace cantiva {

namespace {

// Pitch values outside this range are no pitch: unset ticks to refill, service values to skip.
constexpr float kLowestPitch = 0;
constexpr float kHighestPitch = 127;

bool IsPitch(float value) { return value >= kLowestPitch && value <= kHighestPitch; }

}  // namespace

BrushLayer::BrushLayer(QObject* parent, PianoState* state) : QObject(parent), state_(state) {}

void BrushLayer::Paint(QPainter* painter, const QRectF& exposed) {
  if (!active_) return;
  const double from = std::min(press_point_.x(), current_point_.x());
  const double to = std::max(press_point_.x(), current_point_.x());
  // A drag without width has nothing to show.
  if (from == to) return;
  painter->setBrush(QColor::fromRgba(theme::pitch_line::kBrushRange));
  painter->drawRect(QRect(static_cast<int>(from), static_cast<int>(exposed.top()),
                          static_cast<int>(to - from), static_cast<int>(exposed.height())));
}

void BrushLayer::MousePressEvent(QGraphicsSceneMouseEvent* event) {
  if (!state_->HasPattern()) return;
  press_point_ = event->scenePos();
  active_ = true;
}

void BrushLayer::MouseMoveEvent(QGraphicsSceneMouseEvent* event) {
  current_point_ = event->scenePos();
  UpdateScene();
}

void BrushLayer::MouseReleaseEvent(QGraphicsSceneMouseEvent* event) {
  active_ = false;
  const std::shared_ptr<const Work> work = UserWorkCenter::instance()->GetCurWork();
  if (!state_->HasPattern() || !work) return;
  const std::shared_ptr<const SingPattern>& pattern = state_->pattern();
  const ScaledXAxis& axis = *state_->scale_x();
  const auto index_at = [&](double x) {
    // Positions outside the pattern are pulled to its edges: with a start of 480 and a length of
    // 960, tick 400 becomes 0 and tick 1500 becomes 960.
    return std::clamp(pitch_line::TickAtX(axis, x) - pattern->real_pos(), 0, pattern->real_dur());
  };
  const int a = index_at(press_point_.x());
  const int b = index_at(event->scenePos().x());
  // The drag may go either way, and the higher end is excluded: from index 100 back to 40, the
  // range is 40 to 99.
  const int first = std::min(a, b);
  QList<float> before = pattern->GetCurve(CurveType::kPitch).mid(first, std::max(a, b) - first);
  QList<float> after = before;
  for (qsizetype offset = 0; offset < after.size(); ++offset) {
    if (IsPitch(after[offset])) continue;
    const float service =
        work->GetValue(pattern->pattern_id(), CurveType::kPitch, first + static_cast<int>(offset));
    // Where the work has no pitch either, the tick stays unset.
    if (IsPitch(service)) after[offset] = service;
  }
  // A range with nothing to fill leaves no history entry and requests no synthesis. Otherwise the
  // push comes first, so that the request follows the changed curve.
  if (after != before) {
    SongSession::instance()->Push(new CurveEditCommand(pattern, first, CurveType::kPitch,
                                                       std::move(before), std::move(after)));
    RequestSynthesisAfterPitchEdit();
  }
  UpdateScene();
}

void BrushLayer::UpdateScene() const {
  if (state_->scene() != nullptr) state_->scene()->update();
}

}  // namespace cantiva
