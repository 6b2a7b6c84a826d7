/*
 * Holds the canvas's choices of curve and tool, sets its cursor and converts between canvas
 * columns and ticks. Conversions go through the roll's view and the axis's pixels per tick, so
 * they need both to exist; OpenPattern checks for the view and is the guard to pass first.
 * ShownPattern adds the test for a pattern whose size changed while editing is not allowed. The
 * tool and the cursor are both read from the tool strip's parameter mode at construction.
 */
#include "view/piano/params/right_widget.h"

#include <QIcon>
#include <QPixmap>
#include <QtDebug>
#include <cmath>

#include "view/canvas/current_work.h"
#include "view/canvas/scaled_x_axis.h"
#include "view/common/theme/params_theme.h"
#include "view/common/theme/theme.h"
#include "view/common/tool_strip/menu_edit_obj.h"
#include "view/edit/audio/audio_control.h"
#include "view/piano/roll/piano_state.h"

namespace cantiva {

namespace {

ToolType ToolOfControl(MenuEditObj::Control_Type control) {
  switch (control) {
    case MenuEditObj::CONTROL_ERASER:
      return kToolErase;
    case MenuEditObj::CONTROL_FADER:
      return kToolFader;
    case MenuEditObj::CONTROL_RAP:
      return kToolRap;
    default:
      return kToolPen;
  }
}

QCursor IconCursor(const QString& path, qreal ratio) {
  using namespace theme::params;
  const QPixmap pixmap = QIcon(path).pixmap(QSize(kCursorSide, kCursorSide), ratio);
  return QCursor(pixmap, kCursorHotX, kCursorHotY);
}

}  // namespace

RightWidget::RightWidget(QWidget* parent, PianoState* state, ScaledXAxis* axis)
    : QWidget(parent), state_(state), axis_(axis) {
  // Moves then arrive without a button held too; mouseMoveEvent hands those to the base class.
  setMouseTracking(true);
  setObjectName(QStringLiteral("params_canvas"));
  // A QWidget subclass needs this attribute for its style sheet background to be painted.
  setAttribute(Qt::WA_StyledBackground);
  setStyleSheet(theme::StyleSheet(QStringLiteral("params_canvas")));
  RefreshCursor();
  connect(state_, &PianoState::SnParamsWidgetChanged, this, qOverload<>(&QWidget::update));
  connect(state_, &PianoState::SnSwitchPattern, this, qOverload<>(&QWidget::update));
  // EndStroke asks state_ for the pattern, so this signal must be emitted while the old pattern is
  // still the open one.
  connect(state_, &PianoState::SnLeavingPattern, this, [this] { EndStroke(); });
  tool_ = ToolOfControl(MenuEditObj::instance()->GetControlType(MenuEditObj::TYPE_PARAMS));
}

void RightWidget::set_edit_type(CurveType type) {
  rap_edit_ = false;
  edit_type_ = type;
}

void RightWidget::set_preview_type(CurveType type) {
  rap_preview_ = false;
  preview_type_ = type;
}

void RightWidget::set_rap_edit_type(bool on) { rap_edit_ = on; }

void RightWidget::set_rap_preview_type(bool on) {
  qInfo() << "set_rap_preview_type";
  rap_preview_ = on;
}

void RightWidget::set_tool_type(ToolType tool) {
  tool_ = tool;
  RefreshCursor();
}

// The cursor follows the tool strip's current control, not tool_; a control without a cursor here
// keeps the old one and causes no repaint.
void RightWidget::RefreshCursor() {
  const qreal ratio = devicePixelRatioF();
  switch (MenuEditObj::instance()->GetControlType(MenuEditObj::TYPE_PARAMS)) {
    case MenuEditObj::CONTROL_PEN:
      setCursor(IconCursor(QStringLiteral(":/cursor/cursor_pen"), ratio));
      break;
    case MenuEditObj::CONTROL_ERASER:
      setCursor(IconCursor(QStringLiteral(":/cursor/cursor_eraser"), ratio));
      break;
    case MenuEditObj::CONTROL_FADER:
    case MenuEditObj::CONTROL_RAP:
      setCursor(IconCursor(QStringLiteral(":/cursor/cursor_move_vertical"), ratio));
      break;
    default:
      return;
  }
  update();
}

// Without an open pattern the fixed band of 50 to 70 applies.
float RightWidget::ComputeCtrPoint(const Note& note, bool lower) const {
  const auto pattern = state_->pattern();
  const params::TrendBounds bounds =
      pattern ? params::TrendBoundsOf(*pattern, note)
              : params::TrendBounds{params::kFreeRapLow, params::kFreeRapHigh};
  return lower ? bounds.lo : bounds.hi;
}

std::shared_ptr<const SingPattern> RightWidget::OpenPattern() const {
  return state_->HasPattern() && state_->widget() ? state_->pattern() : nullptr;
}

std::shared_ptr<const SingPattern> RightWidget::ShownPattern() const {
  auto pattern = OpenPattern();
  if (!pattern) return nullptr;
  if (pattern->size_changed() && !AudioControl::instance()->can_operate()) return nullptr;
  return pattern;
}

// The tick is truncated before real_pos is taken off: scene x 100.7 at 0.5 pixels per tick gives
// 201, and with real_pos 192 the result is 9. Columns left of the pattern give negative ticks,
// which callers must handle.
int RightWidget::TickOfColumn(int x) const {
  const double scene_x = state_->widget()->mapToScene(QPoint(x, 0)).x();
  const int real_pos = state_->pattern() ? state_->pattern()->real_pos() : 0;
  return static_cast<int>(std::trunc(scene_x / axis_->PixelsPerTick())) - real_pos;
}

// Takes a tick of the song; a note's tick must first have the pattern's real_pos added, as
// ColumnOfNoteTick does.
int RightWidget::ColumnOfTick(int song_tick) const {
  return state_->widget()->mapFromScene(QPointF(song_tick * axis_->PixelsPerTick(), 0)).x();
}

int RightWidget::ColumnOfNoteTick(const SingPattern& pattern, int tick) const {
  return ColumnOfTick(pattern.real_pos() + tick);
}

RightWidget::Span RightWidget::VisibleSpan(const SingPattern& pattern) const {
  const int start = pattern.real_pos() + pattern.play_pos();
  // On a canvas 800 wide, columns -50 to 300 become 0 to 300. A pattern wholly off the canvas
  // gives a negative count(), for example 0 to -50, so emptiness is a count of 0 or less.
  return {std::max(0, ColumnOfTick(start)),
          std::min(width(), ColumnOfTick(start + pattern.play_dur()))};
}

float RightWidget::ServiceValue(const SingPattern& pattern, CurveType type, int tick) const {
  const auto work = canvas::CurrentWork();
  // Without a current work the answer is -1.
  return work ? work->GetValue(pattern.pattern_id(), type, tick) : -1.0f;
}

}  // namespace cantiva
