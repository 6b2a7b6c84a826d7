/*
 * Paints a fill whose colour and opacity HeadFillFor derives from the state flags and the track
 * colour. Each setter stores one input and calls update(), so several changes in a row can end in
 * one repaint, and paintEvent works from the stored values alone.
 */
#include "view/track/head/singer_head_bg.h"

#include <QPainter>
#include <QPixmap>

#include "view/common/theme/track_head_theme.h"

namespace cantiva {

namespace th = theme::track_head;

namespace {
constexpr char kRapTag[] = ":/img/track/rap_tag";
}  // namespace

SingerHeadBg::SingerHeadBg(QWidget* parent) : QWidget(parent) {}

void SingerHeadBg::set_selected(bool selected) {
  flags_.selected = selected;
  update();
}

void SingerHeadBg::set_record_midi(bool record) {
  flags_.record = record;
  update();
}

void SingerHeadBg::set_rap_track(bool rap) {
  rap_track_ = rap;
  update();
}

void SingerHeadBg::set_hover(bool hover) {
  flags_.hover = hover;
  update();
}

void SingerHeadBg::set_track_color(const QString& color) {
  track_color_ = color;
  update();
}

void SingerHeadBg::paintEvent(QPaintEvent* event) {
  QWidget::paintEvent(event);
  QPainter painter(this);
  const HeadFill fill = HeadFillFor(flags_, track_color_);
  painter.setPen(Qt::NoPen);
  painter.setOpacity(fill.opacity);
  painter.fillRect(rect(), fill.color);
  // The painter still has the fill's opacity here, so the tag is drawn with it too.
  if (rap_track_) {
    painter.drawPixmap(QRect(th::kRapTagLeft, 0, th::kRapTagWidth, height()), QPixmap(kRapTag));
  }
}

}  // namespace cantiva
