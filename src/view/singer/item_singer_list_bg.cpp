/*
 * Paints a singer row in layers: a rounded plate, the track image over it and a ribbon in the top
 * left corner. Hover and singer changes only store state and schedule a repaint, and paintEvent
 * reads both. PaintRibbon leaves the painter rotated, so it has to stay the last step.
 */
#include "view/singer/item_singer_list_bg.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

#include "view/common/theme/theme.h"
#include "works/bean/ai_singer.h"
#include "works/bean/singer_center.h"
#include "works/bean/singer_meta_status.h"
#include "works/bean/singer_metadata.h"

namespace cantiva {

namespace {

constexpr qreal kRadius = 4;
constexpr int kTrackImageLeft = 6;
constexpr int kRibbonLength = 31;
constexpr int kRibbonCorner = 4;
constexpr qreal kRibbonTextAngle = -40;
constexpr int kRibbonFontPixels = 10;
constexpr QRect kRibbonTextRect{-7, 0, 20, 28};

}  // namespace

ItemSingerListBg::ItemSingerListBg(QWidget* parent) : QWidget(parent) {}

void ItemSingerListBg::setSinger(const std::shared_ptr<AISinger>& singer) {
  singer_ = singer;
  update();
}

void ItemSingerListBg::enterEvent(QEnterEvent* event) {
  hovered_ = true;
  update();
  QWidget::enterEvent(event);
}

void ItemSingerListBg::leaveEvent(QEvent* event) {
  hovered_ = false;
  update();
  QWidget::leaveEvent(event);
}

void ItemSingerListBg::paintEvent(QPaintEvent* event) {
  QWidget::paintEvent(event);
  QPainter painter(this);
  painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
  painter.setPen(QPen(QColor(theme::kMenuSeparator), 1));
  painter.setBrush(QColor(hovered_ ? theme::kMenuSeparator : theme::kSingerRowIdle));
  painter.drawRoundedRect(rect(), kRadius, kRadius);
  // PaintRibbon uses the singer and its metadata unchecked and relies on this return; without them
  // only the plate is painted.
  if (!singer_ || !singer_->getMetadataPtr()) return;
  const QString track_image = SingerCenter::instance()->GetTrackImgBySingerId(singer_->getHashId());
  if (!track_image.isEmpty()) {
    const QPixmap image(track_image);
    if (!image.isNull()) {
      painter.drawPixmap(QRect(kTrackImageLeft, 0, width() - kTrackImageLeft, height()), image);
    }
  }
  PaintRibbon(painter);
}

void ItemSingerListBg::PaintRibbon(QPainter& painter) const {
  const auto& badges = singer_->getMetadataPtr()->status_list();
  if (badges.isEmpty() || !badges.first() || badges.first()->getLabel().isEmpty()) return;
  const auto& badge = *badges.first();
  painter.setPen(Qt::NoPen);
  painter.setBrush(QColor(badge.getBackgroundColor()));
  // The corner's triangle: from (0, 31) to (31, 0), along the top edge to (4, 0), then rounded
  // into the left edge at (0, 4).
  QPainterPath ribbon(QPointF(0, kRibbonLength));
  ribbon.lineTo(kRibbonLength, 0);
  ribbon.lineTo(kRibbonCorner, 0);
  ribbon.quadTo(0, 0, 0, kRibbonCorner);
  ribbon.lineTo(0, kRibbonLength);
  ribbon.closeSubpath();
  painter.drawPath(ribbon);
  // Turns the axes counter-clockwise about the widget's origin, so the text rectangle is in turned
  // coordinates: its centre (3, 14) lands near (11, 9), inside the triangle.
  painter.rotate(kRibbonTextAngle);
  painter.setPen(QPen(QColor(badge.getColor()), 1));
  painter.setBrush(Qt::NoBrush);
  QFont font = painter.font();
  font.setPixelSize(kRibbonFontPixels);
  painter.setFont(font);
  painter.drawText(kRibbonTextRect, Qt::AlignCenter, badge.getLabel());
}

}  // namespace cantiva
