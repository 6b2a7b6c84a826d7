/*
 * Paints the overview bar in layers: first the bands computed from the open song, then a
 * translucent slider with an outline, last a solid handle at each end. The order matters, because
 * the bands must stay visible through the slider and the handles must cover its outline. With no
 * song open only the slider and handles appear.
 */
#include "view/canvas/cv_track_hor_scroll_bar.h"

#include <QPainter>

#include "view/canvas/current_work.h"
#include "view/canvas/track_overview.h"
#include "view/common/theme/canvas_theme.h"

namespace cantiva {

namespace tc = theme::canvas;

CvTrackHorScrollBar::CvTrackHorScrollBar(QWidget* parent, Qt::Orientation orientation)
    : BaseScrollbar(parent, orientation) {
  setUserCanChangeScale(true);
}

QSize CvTrackHorScrollBar::sizeHint() const {
  return QSize(tc::kScrollBarHintLength, tc::kOverviewBarHeight);
}

void CvTrackHorScrollBar::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  const QRect slider = sliderRect();
  // Bands are plain rectangles and stay crisp without smoothing; it is turned on again below for
  // the rounded shapes.
  painter.setRenderHint(QPainter::Antialiasing, false);
  painter.setPen(Qt::NoPen);
  if (const std::shared_ptr<const Work> work = canvas::CurrentWork()) {
    for (const canvas::OverviewBand& band :
         canvas::TrackOverviewBands(*work, width(), slider.left() + tc::kOverviewInset,
                                    slider.left() + slider.width() - tc::kOverviewInset)) {
      painter.setBrush(band.color);
      painter.drawRect(band.rect);
    }
  }
  painter.setRenderHint(QPainter::Antialiasing, true);
  QPen outline{QColor(tc::kScrollBarSlider)};
  outline.setWidthF(tc::kOverviewOutlineWidth);
  outline.setCapStyle(Qt::SquareCap);
  outline.setJoinStyle(Qt::BevelJoin);
  painter.setPen(outline);
  QColor fill(Qt::white);
  fill.setAlphaF(tc::kOverviewFillAlpha);
  painter.setBrush(fill);
  // QRect::right() is left + width - 1. For a slider at 100, 200 wide, right() is 299, so 6 px
  // handles would give an outline width of 299 - 5 - 100 = 194.
  painter.drawRoundedRect(
      QRectF(slider.left() + tc::kOverviewInset, slider.top(),
             slider.right() - (tc::kOverviewHandleWidth - 1) - slider.left(), slider.height()),
      tc::kOverviewRadius, tc::kOverviewRadius);
  painter.setPen(Qt::NoPen);
  painter.setBrush(QColor(tc::kScrollBarSlider));
  const int handle_top = slider.top() + tc::kOverviewHandleTop;
  // The second handle ends on the slider's last pixel: with right() at 299 and a 6 px handle it
  // starts at 294 and covers 294 to 299.
  for (const int x : {slider.left(), slider.right() - (tc::kOverviewHandleWidth - 1)}) {
    painter.drawRoundedRect(
        QRectF(x, handle_top, tc::kOverviewHandleWidth, tc::kOverviewHandleHeight),
        tc::kOverviewRadius, tc::kOverviewRadius);
  }
}

}  // namespace cantiva
