#include "view/canvas/time_line_widget.h"

#include <QPainter>
#include <QPainterPath>
#include <cmath>

#include "view/canvas/canvas_time.h"
#include "view/canvas/current_work.h"
#include "view/canvas/cv_graphics_widget.h"
#include "view/canvas/scaled_x_axis.h"
#include "view/common/theme/canvas_theme.h"
#include "view/edit/audio/audio_control.h"

namespace cantiva {

namespace {

namespace tc = theme::canvas;

// The strip UpdatePosArea repaints: 20 px left of the playhead to 19 px right of it.
constexpr int kPosAreaBefore = 20;
constexpr int kPosAreaWidth = 40;
// The last play marker is drawn only when it is apart from the playhead.
constexpr double kLastPlayMinDistanceSeconds = 0.005;

// The playhead: a head 16 px wide with rounded top corners from y 18 to 34, narrowing over a
// pointed bottom onto a 1-px line down to the bottom.
QPainterPath PlayheadPath(double x, int height) {
  const double w = tc::kPlayheadHeadWidth;
  const double top = tc::kPlayheadHeadTop;
  const double tip = tc::kPlayheadHeadBottom;
  const double left = x - w / 2;
  const double right = left + w;
  const double corner = w / 3;
  QPainterPath path;
  path.moveTo(left, top + 4);
  path.quadTo(left, top, left + corner, top);
  path.lineTo(right - corner, top);
  path.quadTo(right, top, right, top + 4);
  path.lineTo(right, top + 8);
  path.cubicTo(right, top + 12, right - 6, top + 10, x + 0.5, tip);
  path.lineTo(x + 0.5, height - 1);
  path.lineTo(x - 0.5, height - 1);
  path.lineTo(x - 0.5, tip);
  path.cubicTo(left + 6, top + 10, left, top + 12, left, top + 8);
  path.lineTo(left, top + 4);
  path.closeSubpath();
  return path;
}

}  // namespace

TimeLineWidget::TimeLineWidget(ScaledXAxis* axis, QWidget* parent) : QWidget(parent), axis_(axis) {
  setWindowFlags(Qt::FramelessWindowHint | Qt::WindowSystemMenuHint | Qt::WindowStaysOnTopHint);
  setAttribute(Qt::WA_TranslucentBackground);
  setAttribute(Qt::WA_TransparentForMouseEvents);
}

double TimeLineWidget::PlayheadX() const {
  return axis_->view()->mapFromSceneForX(
      SecondsToSceneX(axis_, AudioControl::instance()->cur_play_time()));
}

void TimeLineWidget::UpdatePosArea() {
  update(QRect(static_cast<int>(PlayheadX()) - kPosAreaBefore, 0, kPosAreaWidth, height()));
}

void TimeLineWidget::paintEvent(QPaintEvent*) {
  const std::shared_ptr<const Work> work = canvas::CurrentWork();
  if (!work) return;
  AudioControl* control = AudioControl::instance();
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing, true);
  painter.setOpacity(tc::kPlayheadOpacity);
  painter.setPen(Qt::NoPen);
  painter.setBrush(Qt::white);
  painter.drawPath(PlayheadPath(PlayheadX(), height()));
  if (work->is_last_play() && std::abs(control->cur_play_time() - control->last_play_time()) >
                                  kLastPlayMinDistanceSeconds) {
    const double x =
        axis_->view()->mapFromSceneForX(SecondsToSceneX(axis_, control->last_play_time()));
    QPen pen{QColor(tc::kLastPlayMarker)};
    pen.setDashPattern({tc::kLastPlayDashOn, tc::kLastPlayDashOff});
    painter.setPen(pen);
    painter.drawLine(QLineF(x, tc::kLastPlayMarkerTop, x, height()));
  }
}

}  // namespace cantiva
