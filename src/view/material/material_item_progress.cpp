/*
 * Draws the audition's progress and turns presses and moves on the bar into seek requests.
 * PosChanged carries the wanted place as a fraction of the width, while fraction_ changes in
 * ChangedProgress, so the filled part follows the reported position and not the mouse.
 */
#include "view/material/material_item_progress.h"

#include <QMouseEvent>
#include <QPainter>

#include "view/common/theme/material_theme.h"

namespace cantiva {

namespace metrics = theme::material;

MaterialItemProgress::MaterialItemProgress(QWidget* parent) : QWidget(parent) {
  setFixedHeight(metrics::kBarHeight);
}

void MaterialItemProgress::ChangedProgress(int position, int duration) {
  // Position 30 of 120 gives 0.25; a duration of 0 gives an empty bar instead of a division by
  // zero.
  fraction_ = duration > 0 ? static_cast<float>(position) / static_cast<float>(duration) : 0;
  update();
}

void MaterialItemProgress::StartOrStopProgress(bool shown) {
  shown_ = shown;
  update();
}

void MaterialItemProgress::paintEvent(QPaintEvent*) {
  if (!shown_) return;
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(Qt::NoPen);
  const int line_height = height() - 2 * metrics::kBarInset;
  painter.setBrush(QColor(metrics::kBarTrack));
  painter.drawRoundedRect(QRectF(0, metrics::kBarInset, width(), line_height), metrics::kBarRadius,
                          metrics::kBarRadius);
  painter.setBrush(QColor(metrics::kAccent));
  painter.drawRoundedRect(
      QRectF(0, metrics::kBarInset, static_cast<int>(static_cast<float>(width()) * fraction_),
             line_height),
      metrics::kBarRadius, metrics::kBarRadius);
}

void MaterialItemProgress::mousePressEvent(QMouseEvent* event) {
  // Sent before the seek, so that the row is selected first.
  emit Pressed(event);
  Seek(event);
}

void MaterialItemProgress::mouseMoveEvent(QMouseEvent* event) { Seek(event); }

void MaterialItemProgress::Seek(QMouseEvent* event) {
  // Keeps the event from the row, which handles presses and moves of its own.
  event->accept();
  if (width() <= 0) return;
  emit PosChanged(static_cast<float>(event->position().x() / width()));
}

}  // namespace cantiva
