/*
 * Supplies what the lanes share: turning scene x into ticks, finding the rectangle under the
 * mouse, drawing the drag hint and resetting a finished gesture. Lanes fill item_rects_ while
 * painting and keep the gesture fields up to date in their mouse handlers; the helpers here read
 * or reset that state. The viewport helpers do nothing when the host has no view.
 */
#include "view/track/lanes/control_op.h"

#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <cmath>

#include "view/canvas/current_work.h"
#include "view/canvas/cv_graphics_widget.h"
#include "view/canvas/scaled_x_axis.h"
#include "view/canvas/song_position.h"
#include "view/common/theme/lane_theme.h"
#include "view/track/lanes/lane_host.h"

namespace cantiva {

namespace lanes = theme::lanes;

// The axes are fetched once, so the host must be able to supply them by the time a lane is
// constructed.
ControlOp::ControlOp(LaneHost* host, QObject* parent)
    : QObject(parent), host_(host), scale_y_(host->scale_y()), scale_x_(host->scale_x()) {}

void ControlOp::set_op_area(int top, int bottom) {
  top_ = top;
  bottom_ = bottom;
}

QString ControlOp::GetMoveHint(int tick) const {
  const std::shared_ptr<const Work> work = canvas::CurrentWork();
  if (!work) return QString();
  const song_position::ClockTime time = song_position::SplitSeconds(work->TickToSeconds(tick));
  const song_position::BarBeat place = song_position::BarBeatAtTick(*work, tick);
  const QChar zero('0');
  return QStringLiteral("%1:%2:%3\n%4 | %5")
      .arg(time.minutes, 2, 10, zero)
      .arg(time.seconds, 2, 10, zero)
      .arg(time.milliseconds, 3, 10, zero)
      .arg(place.bar)
      .arg(place.beat);
}

double ControlOp::PixelsPerTick() const { return scale_x_->PixelsPerTick(); }

int ControlOp::SceneXToTick(double scene_x) const {
  // Rounds toward zero: at 0.5 pixels per tick, x 125.4 gives 250.8 and so tick 250, while x -0.6
  // gives -1.2 and so tick -1.
  return static_cast<int>(std::trunc(scene_x / PixelsPerTick()));
}

int ControlOp::HitRect(const QPointF& scene_pos) const {
  const QPoint point(static_cast<int>(std::trunc(scene_pos.x())),
                     static_cast<int>(std::trunc(scene_pos.y())));
  for (int index = 0; index < item_rects_.size(); ++index) {
    const QRect& rect = item_rects_[index];
    // Compares the untruncated y, because truncation would let -0.5 pass as row 0. QRect::bottom()
    // is top + height - 1, so for 30 rows starting at 0 a y of 29.5 is already outside.
    if (scene_pos.y() < rect.top() || scene_pos.y() > rect.bottom()) continue;
    if (rect.contains(point)) return index;
  }
  return -1;
}

void ControlOp::DrawMoveHint(QPainter* painter, double xt, int tick) const {
  painter->setRenderHint(QPainter::Antialiasing);
  painter->setOpacity(1);
  painter->setPen(Qt::NoPen);
  painter->setBrush(QColor(lanes::kHintBox));
  const QRectF box(xt - lanes::kHintWidth / 2.0, bottom_ + lanes::kHintGap, lanes::kHintWidth,
                   lanes::kHintHeight);
  painter->drawRoundedRect(box, lanes::kHintRadius, lanes::kHintRadius);
  const double pointer_base = bottom_ + lanes::kHintGap;
  painter->drawPolygon(QPolygonF({QPointF(xt - lanes::kHintPointerHalfWidth, pointer_base),
                                  QPointF(xt + lanes::kHintPointerHalfWidth, pointer_base),
                                  QPointF(xt, bottom_ + lanes::kHintPointerTop)}));
  painter->setPen(QColor(lanes::kHintText));
  painter->drawText(box, Qt::AlignCenter, GetMoveHint(tick));
}

QWidget* ControlOp::Viewport() const {
  CvGraphicsWidget* view = host_->widget();
  return view != nullptr ? view->viewport() : nullptr;
}

void ControlOp::RepaintViewport() const {
  if (QWidget* viewport = Viewport()) viewport->update();
}

void ControlOp::SetViewportCursor(Qt::CursorShape shape) const {
  if (QWidget* viewport = Viewport()) viewport->setCursor(shape);
}

// Leaves cur_type_ and cur_index_ alone, so what was hovered or opened stays known until the next
// hit test.
void ControlOp::EndDrag() {
  move_target_ = -1;
  is_dragging_ = false;
  if (QWidget* viewport = Viewport()) viewport->unsetCursor();
}

}  // namespace cantiva
