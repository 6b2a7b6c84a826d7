/*
 * Shows a value in a rounded bubble that follows the pointer along a control. PlaceIndicator
 * converts the control's corners to screen coordinates and limits the pointer's x to them;
 * changePos then centres the bubble on that x and takes its row from the control.
 */
#include "view/track/head/widget_value_indicator.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <algorithm>
#include <cmath>

#include "view/common/theme/theme.h"
#include "view/common/theme/track_head_theme.h"

namespace cantiva {

namespace th = theme::track_head;

WidgetValueIndicator::WidgetValueIndicator(QWidget* parent)
    : QWidget(parent, Qt::ToolTip | Qt::FramelessWindowHint), label_(new QLabel(this)) {
  setObjectName(QStringLiteral("WidgetValueIndicator"));
  // Lets the screen show through outside the rounded corners that paintEvent draws.
  setAttribute(Qt::WA_TranslucentBackground);
  setAttribute(Qt::WA_NoSystemBackground);
  setFixedSize(th::kIndicatorSize);
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(label_);
  label_->setObjectName(QStringLiteral("indicator_label"));
  label_->setAttribute(Qt::WA_TranslucentBackground);
  label_->setAlignment(Qt::AlignCenter);
  label_->setStyleSheet(theme::StyleSheet(QStringLiteral("track_head_indicator")));
  hide();
}

QString WidgetValueIndicator::text() const { return label_->text(); }

void WidgetValueIndicator::setText(const QString& text) { label_->setText(text); }

void WidgetValueIndicator::changePos(const QPointF& point, const QPoint& anchor, double offset) {
  // With a width of 41 and x 300.4, the left edge is 300 - 20 = 280, which puts the centre column
  // at 300.
  const int left = static_cast<int>(std::round(point.x())) - (width() - 1) / 2;
  move(left, static_cast<int>(std::trunc(anchor.y() + offset)));
}

void WidgetValueIndicator::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setBrush(QColor(th::kControlField));
  painter.setPen(QPen(QColor(th::kIndicatorRim), 1));
  painter.drawRoundedRect(QRectF(0, 0, width(), height()), th::kIndicatorRadius,
                          th::kIndicatorRadius);
}

void PlaceIndicator(WidgetValueIndicator* indicator, const QWidget* control,
                    const QPointF& global_pointer, double offset) {
  const QPoint anchor = control->mapToGlobal(QPoint(0, 0));
  // The last pixel inside the control: 100 pixels starting at 200 end at 299, so a pointer at 350
  // is held at 299.
  const QPoint far = control->mapToGlobal(QPoint(control->width() - 1, control->height() - 1));
  const QPointF held(std::clamp<double>(global_pointer.x(), anchor.x(), far.x()),
                     global_pointer.y());
  indicator->changePos(held, anchor, offset);
}

}  // namespace cantiva
