/*
 * Routes pointer events in pitch mode to the active tool and paints the pitch lines. A pen or
 * eraser stroke runs StartStroke, ContinueStroke per move and EndStroke: the first keeps a copy of
 * the curve, the moves write straight into the pattern as a preview, and the last turns the copy
 * and the present curve into one undo command. Anchor, vibrato and fixed-brush events go on to
 * their layers. Painting goes through ComputeColumns, which fills buffers that are reused from
 * paint to paint.
 */
#include "view/piano/roll/pitch_line_editor.h"

#include <QGraphicsScene>
#include <QGraphicsSceneMouseEvent>
#include <QPainter>
#include <algorithm>

#include "models/work/user_work_center.h"
#include "view/common/theme/pitch_line_theme.h"
#include "view/edit/audio/audio_control.h"
#include "view/edit/session/song_edits.h"
#include "view/edit/session/song_session.h"
#include "view/piano/roll/anchor_layer.h"
#include "view/piano/roll/brush_layer.h"
#include "view/piano/roll/piano_state.h"
#include "view/piano/roll/pitch_geometry.h"
#include "view/piano/roll/pitch_synthesis_request.h"
#include "view/piano/roll/vibrato_layer.h"
#include "view/undo/command/params/curve_edit_command.h"
#include "works/bean/work.h"

namespace cantiva {

namespace {

// The eraser's mark for an unedited tick.
constexpr float kUnedited = -1.0f;

void DrawColumns(QPainter& painter, const pitch_line::ColumnSpan& span,
                 const QList<float>& columns) {
  // A segment needs both of its ends set, so the line breaks at gaps and a lone set column between
  // two gaps draws nothing. Writing i + 1 on the left also keeps an empty list out of the loop.
  for (int i = 0; i + 1 < columns.size(); ++i) {
    if (!pitch_line::IsSet(columns[i]) || !pitch_line::IsSet(columns[i + 1])) continue;
    painter.drawLine(QPointF(span.left + i, columns[i]),
                     QPointF(span.left + i + 1, columns[i + 1]));
  }
}

}  // namespace

// The cast leaves scene_ null when the parent is not a graphics scene, which is why UpdateScene
// tests it.
PitchLineEditor::PitchLineEditor(PianoState* state, QObject* parent)
    : QObject(parent),
      state_(state),
      scale_x_(state->scale_x()),
      scale_y_(state->scale_y()),
      scene_(qobject_cast<QGraphicsScene*>(parent)) {
  anchor_layer_ = new AnchorLayer(parent, state, scale_x_, scale_y_);
  vibrato_layer_ = new VibratoLayer(parent, state);
  brush_layer_ = new BrushLayer(parent, state);
  // EndStroke reads the pattern from the state, so this has to run while the pattern being left is
  // still the state's current one.
  connect(state, &PianoState::SnLeavingPattern, this, [this] {
    if (stroke_active_) EndStroke();
  });
}

// Dereferences the pattern, so callers check HasPattern first. The audio control is asked only for
// a pattern whose size has changed; any other can be edited at once.
bool PitchLineEditor::CanEdit() const {
  return !state_->pattern()->size_changed() || AudioControl::instance()->can_operate();
}

bool PitchLineEditor::CanDraw() const {
  return state_->HasPattern() && state_->is_draw_pitch() && CanEdit();
}

void PitchLineEditor::MouseDown(QGraphicsSceneMouseEvent* event) {
  if (!state_->HasPattern() || !CanEdit()) return;
  // The tool is read again on each press and move, while the release and the painting use the
  // value remembered here.
  tool_ = MenuEditObj::instance()->GetControlType(MenuEditObj::TYPE_PITCH);
  switch (tool_) {
    case MenuEditObj::CONTROL_PEN:
    case MenuEditObj::CONTROL_ERASER:
      StartStroke(event->scenePos());
      break;
    case MenuEditObj::CONTROL_ANCHOR_POINT:
      anchor_layer_->MousePressEvent(event);
      break;
    case MenuEditObj::CONTROL_VIBRATO:
      vibrato_layer_->MousePressEvent(event);
      break;
    case MenuEditObj::CONTROL_FIXED_BRUSH:
      brush_layer_->MousePressEvent(event);
      break;
    default:
      break;
  }
}

void PitchLineEditor::MouseMove(QGraphicsSceneMouseEvent* event) {
  if (!state_->HasPattern()) return;
  tool_ = MenuEditObj::instance()->GetControlType(MenuEditObj::TYPE_PITCH);
  switch (tool_) {
    case MenuEditObj::CONTROL_PEN:
    case MenuEditObj::CONTROL_ERASER:
      // A move without an accepted press writes nothing, because only StartStroke sets the flag.
      if (stroke_active_) ContinueStroke(event->scenePos());
      break;
    case MenuEditObj::CONTROL_ANCHOR_POINT:
      anchor_layer_->MouseMoveEvent(event);
      break;
    case MenuEditObj::CONTROL_VIBRATO:
      vibrato_layer_->MouseMoveEvent(event);
      break;
    case MenuEditObj::CONTROL_FIXED_BRUSH:
      brush_layer_->MouseMoveEvent(event);
      break;
    default:
      break;
  }
}

void PitchLineEditor::MouseUp(QGraphicsSceneMouseEvent* event) {
  if (!state_->HasPattern()) return;
  switch (tool_) {
    case MenuEditObj::CONTROL_PEN:
    case MenuEditObj::CONTROL_ERASER:
      if (stroke_active_) EndStroke();
      break;
    case MenuEditObj::CONTROL_ANCHOR_POINT:
      anchor_layer_->MouseReleaseEvent(event);
      break;
    case MenuEditObj::CONTROL_VIBRATO:
      vibrato_layer_->MouseReleaseEvent(event);
      break;
    case MenuEditObj::CONTROL_FIXED_BRUSH:
      brush_layer_->MouseReleaseEvent(event);
      break;
    default:
      break;
  }
}

// Writes nothing to the curve yet. The snapshot has to be taken here, before the first move
// changes the pattern, or undo would have no earlier values to restore. The press tick is relative
// to the pattern and clamped to 0 through real_dur.
void PitchLineEditor::StartStroke(const QPointF& point) {
  const SingPattern& pattern = *state_->pattern();
  stroke_active_ = true;
  last_point_ = point;
  press_snapshot_ = pattern.CloneCurve(CurveType::kPitch);
  press_tick_ = std::clamp(pitch_line::TickAtX(*scale_x_, point.x()) - pattern.real_pos(), 0,
                           pattern.real_dur());
  first_written_ = press_tick_;
  last_written_ = press_tick_;
}

// Fills every tick between the last accepted point and this one, so a fast drag leaves no holes.
// Going from tick 10 at value 60 to tick 14 at value 62 writes 60, 60.5, 61, 61.5 and 62 to
// entries 10 through 14; the eraser writes its mark to the same entries.
void PitchLineEditor::ContinueStroke(const QPointF& point) {
  const SingPattern& pattern = *state_->pattern();
  const int previous_tick = std::clamp(
      pitch_line::TickAtX(*scale_x_, last_point_.x()) - pattern.real_pos(), 0, pattern.real_dur());
  // Only the upper end is clamped, so a pointer left of the pattern shows up as a negative tick.
  // That move is dropped without updating last_point_, and the next accepted one joins up from the
  // older point.
  const int current_tick =
      std::min(pitch_line::TickAtX(*scale_x_, point.x()) - pattern.real_pos(), pattern.real_dur());
  if (current_tick < 0) return;
  const double previous_value = pitch_line::ValueAtY(*scale_y_, last_point_.y());
  const double current_value = pitch_line::ValueAtY(*scale_y_, point.y());
  const bool erase = tool_ == MenuEditObj::CONTROL_ERASER;
  const int distance = std::abs(current_tick - previous_tick);
  const int step = current_tick >= previous_tick ? 1 : -1;
  const int first = std::min(previous_tick, current_tick);
  QList<float> values(distance + 1);
  for (int k = 0; k <= distance; ++k) {
    const int tick = previous_tick + k * step;
    // Without the test for distance 0, a move within one tick would divide zero by zero.
    const double value = distance == 0 ? previous_value
                                       : previous_value + static_cast<double>(k) / distance *
                                                              (current_value - previous_value);
    // The list runs in ascending ticks whichever way the pointer went: on a drag from 14 back to
    // 10, first is 10 and the entries are filled from the back.
    values[tick - first] = erase ? kUnedited : static_cast<float>(value);
  }
  // The line follows the pointer as a preview; the release pushes the stroke as one step.
  SongEdits& edits = SongSession::instance()->edits();
  const SongEdits::Preview preview(edits);
  edits.SetCurveValues(state_->pattern(), CurveType::kPitch, first, values);
  // Press and release alone can miss written ticks: a stroke pressed at 30, drawn out to 50 and
  // released at 20 has changed entries 20 through 50.
  first_written_ = std::min({first_written_, previous_tick, current_tick});
  last_written_ = std::max({last_written_, previous_tick, current_tick});
  last_point_ = point;
  UpdateScene();
}

// Called on release and when the roll leaves the pattern. The preview has already put the new
// values in the curve, so the old ones come from the press snapshot and the new ones from the
// pattern.
void PitchLineEditor::EndStroke() {
  stroke_active_ = false;
  const std::shared_ptr<const SingPattern>& pattern = state_->pattern();
  const int release_tick =
      std::clamp(pitch_line::TickAtX(*scale_x_, last_point_.x()) - pattern->real_pos(), 0,
                 pattern->real_dur());
  pattern->set_dirty(true);
  const int start = std::min({press_tick_, release_tick, first_written_});
  const int end = std::max({press_tick_, release_tick, last_written_});
  // Both slices share start and length so that they match entry by entry. The end is inclusive,
  // hence the + 1: 20 through 50 is 31 entries.
  QList<float> before = press_snapshot_.mid(start, end - start + 1);
  QList<float> after = pattern->GetCurve(CurveType::kPitch).mid(start, end - start + 1);
  press_snapshot_.clear();
  SongSession::instance()->Push(
      new CurveEditCommand(pattern, start, CurveType::kPitch, std::move(before), std::move(after)));
  RequestSynthesisAfterPitchEdit();
}

void PitchLineEditor::UpdateScene() const {
  if (scene_ != nullptr) scene_->update();
}

// On an empty result the buffers still hold the previous paint's columns, so check the span before
// reading them.
pitch_line::ColumnSpan PitchLineEditor::ComputeColumns(const QRectF& exposed) {
  if (!CanDraw()) return {};
  const SingPattern& pattern = *state_->pattern();
  const pitch_line::PitchAxes axes{scale_x_->PixelsPerTick(), roll::RowHeight(*scale_y_)};
  const pitch_line::ColumnSpan span = pitch_line::VisibleSpan(exposed, pattern, axes);
  if (span.empty()) return span;
  const std::shared_ptr<const Work> work = UserWorkCenter::instance()->GetCurWork();
  const PatternID id = pattern.pattern_id();
  // The captures are references to locals, which holds because FillColumns makes its calls before
  // this method returns. With no current work the negative mark comes back, and FillColumns leaves
  // such columns unset.
  const pitch_line::SynthesizedPitch synthesized = [&work, &id](int index) {
    return work ? work->GetValue(id, CurveType::kPitch, index) : kUnedited;
  };
  pitch_line::FillColumns(span, pattern, axes, synthesized, synthesized_columns_, edited_columns_,
                          smoothing_scratch_);
  return span;
}

void PitchLineEditor::DrawPitch(QPainter* painter, const QRectF& exposed) {
  const pitch_line::ColumnSpan span = ComputeColumns(exposed);
  if (span.empty()) return;
  painter->save();
  painter->setRenderHint(QPainter::Antialiasing, true);
  painter->setBrush(Qt::NoBrush);
  painter->setPen(QPen(QColor(theme::pitch_line::kSynthesizedLine), 1));
  DrawColumns(*painter, span, synthesized_columns_);
  // The edited line is drawn second, so it covers the synthesized one where they meet.
  painter->setPen(QPen(QBrush(Qt::white), theme::pitch_line::kEditedLineWidth, Qt::SolidLine,
                       Qt::SquareCap, Qt::BevelJoin));
  DrawColumns(*painter, span, edited_columns_);
  // The active layer paints last, over both lines; pen and eraser have nothing to add.
  switch (tool_) {
    case MenuEditObj::CONTROL_ANCHOR_POINT:
      anchor_layer_->Paint(painter, exposed);
      break;
    case MenuEditObj::CONTROL_VIBRATO:
      vibrato_layer_->Paint(painter, exposed);
      break;
    case MenuEditObj::CONTROL_FIXED_BRUSH:
      brush_layer_->Paint(painter, exposed);
      break;
    default:
      break;
  }
  painter->restore();
}

}  // namespace cantiva
