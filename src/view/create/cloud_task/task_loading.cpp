/*
 * Paints the round task button and ties its visibility and spin to the task list it creates.
 * AddTask passes a model on to the list, whose TaskUiChanged signal comes back to OnTasksChanged,
 * and that shows or hides the button and starts or stops the animation. Each animation step stores
 * an angle and asks for a repaint, so paintEvent only reads the state the other handlers leave.
 */
#include "view/create/cloud_task/task_loading.h"

#include <QEasingCurve>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPainterPathStroker>
#include <QVariantAnimation>
#include <utility>

#include "view/common/theme/task_theme.h"
#include "view/create/cloud_task/task_layout.h"

namespace cantiva {

namespace {

constexpr int kRingRadius = 14;
constexpr int kRingWidth = 6;
constexpr int kArcBox = 34;
constexpr int kArcInset = 3;
// The box less its inset on both sides: 34 - 2 * 3 = 28, which is also the ring's diameter.
constexpr int kArcSide = 28;
constexpr int kArcSpan = 90;
constexpr int kArcWidth = 5;
constexpr double kHoverOpacity = 1.0;
constexpr double kRestOpacity = 0.6;
// Qt measures arc angles counter-clockwise, so a falling angle turns the arc clockwise. A whole
// turn ends where it began, so the loop shows no jump.
constexpr int kFullTurn = -360;

}  // namespace

TaskLoading::TaskLoading(QWidget* parent) : QWidget(parent), spin_(new QVariantAnimation(this)) {
  setObjectName("TaskLoading");
  setFixedSize(kSide, kSide);
  spin_->setStartValue(0);
  spin_->setEndValue(kFullTurn);
  spin_->setDuration(kSpinMs);
  spin_->setEasingCurve(QEasingCurve::OutSine);
  spin_->setLoopCount(-1);
  connect(spin_, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
    angle_ = value.toInt();
    update();
  });
  InitTaskLayout(parent);
  hide();
}

void TaskLoading::InitTaskLayout(QWidget* parent) {
  task_layout_ = new TaskLayout(parent);
  task_layout_->hide();
  connect(task_layout_, &TaskLayout::TaskUiChanged, this, &TaskLoading::OnTasksChanged);
}

void TaskLoading::AddTask(const std::shared_ptr<TaskModel>& model) { task_layout_->AddTask(model); }

QSize TaskLoading::sizeHint() const { return {kSide, kSide}; }

void TaskLoading::OnTasksChanged(bool has_tasks, bool running) {
  if (!has_tasks) {
    task_layout_->hide();
    hide();
    spin_->stop();
    return;
  }
  show();
  if (running) {
    // A turn under way goes on undisturbed when another task's state changes.
    if (spin_->state() != QAbstractAnimation::Running) spin_->start();
  } else {
    spin_->stop();
  }
}

void TaskLoading::paintEvent(QPaintEvent* event) {
  QWidget::paintEvent(event);
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  const int cx = width() / 2;
  const int cy = height() / 2;
  painter.setPen(Qt::NoPen);
  painter.setBrush(QColor(task_theme::kButtonDisc));
  // QRect's corner points are inclusive, hence the -1: at side 48 this spans 0 to 47, the full
  // width.
  painter.drawEllipse(QRect(QPoint(0, cy - cx), QPoint(2 * cx - 1, cy + cx - 1)));
  painter.setBrush(Qt::NoBrush);
  painter.setPen(QPen(QColor(task_theme::kButtonRing), kRingWidth));
  painter.drawEllipse(QRect(QPoint(cx - kRingRadius, cy - kRingRadius),
                            QPoint(cx + kRingRadius - 1, cy + kRingRadius - 1)));
  // At side 48 this starts at (48 - 34) / 2 + 3 = 10, the same as the ring's 24 - 14, so the arc
  // runs along the ring.
  const QRectF arc_box((width() - kArcBox) / 2 + kArcInset, (height() - kArcBox) / 2 + kArcInset,
                       kArcSide, kArcSide);
  QPainterPath arc;
  // Without this move, arcTo would first draw a line from the path's origin to the arc.
  arc.arcMoveTo(arc_box, angle_);
  arc.arcTo(arc_box, angle_, kArcSpan);
  QPen arc_pen(QColor(task_theme::kButtonArc), kArcWidth);
  arc_pen.setCapStyle(Qt::RoundCap);
  arc_pen.setJoinStyle(Qt::RoundJoin);
  // Set after the disc and ring are drawn, so only the arc fades.
  painter.setOpacity(hovered_ ? kHoverOpacity : kRestOpacity);
  painter.strokePath(arc, arc_pen);
}

void TaskLoading::enterEvent(QEnterEvent* event) {
  QWidget::enterEvent(event);
  hovered_ = true;
  update();
}

void TaskLoading::leaveEvent(QEvent* event) {
  QWidget::leaveEvent(event);
  hovered_ = false;
  update();
}

void TaskLoading::mousePressEvent(QMouseEvent* event) {
  QWidget::mousePressEvent(event);
  pressed_ = true;
}

void TaskLoading::mouseReleaseEvent(QMouseEvent* event) {
  QWidget::mouseReleaseEvent(event);
  if (!std::exchange(pressed_, false)) return;
  task_layout_->setVisible(!task_layout_->isVisible());
  const QPoint pointer = event->globalPosition().toPoint();
  // The list is a window of its own, so it is placed in global coordinates: a pointer at (1000,
  // 800) puts the 400 by 183 list at (600, 617).
  task_layout_->move(pointer.x() - task_layout_->width(), pointer.y() - task_layout_->height());
}

}  // namespace cantiva
