/*
 * Holds the geometry and shading that guide overlays share. ScreenOrigin gives the point from
 * which top-level bubbles are placed, PaintSpotlight and PaintDim darken what lies under the
 * overlay, and TargetAt looks up a target without running past the list. Both paint functions work
 * from the size they are given and keep no state.
 */
#include "view/guide/guide_overlay.h"

#include <QImage>

#include "view/common/theme/guide_theme.h"

namespace cantiva::guide {

QPoint ScreenOrigin(const QWidget* overlay) {
  const QWidget* window = overlay->parentWidget();
  // This reaches screen coordinates only if the parent is a top-level window. With that window at
  // (100,50) and the overlay at its corner, the result is (100,50).
  return window != nullptr ? window->mapToParent(overlay->pos()) : overlay->pos();
}

void PaintSpotlight(QPainter& painter, const QSize& size, const std::vector<QRect>& bright_areas) {
  // The veil is built in its own image because "source out" depends on the alpha already there,
  // which on the widget would include whatever was painted before.
  QImage veil(size, QImage::Format_ARGB32_Premultiplied);
  veil.fill(0);
  QPainter veil_painter(&veil);
  veil_painter.setOpacity(guide_theme::kSpotlightDim);
  veil_painter.fillRect(veil.rect(), Qt::black);
  // Painting the bright areas "source out" at the same opacity takes most of the veil away.
  veil_painter.setCompositionMode(QPainter::CompositionMode_SourceOut);
  // With opacity d, a bright area ends at d * (1 - d): a dim of 0.7, for example, would leave 0.21
  // there.
  for (const QRect& area : bright_areas) veil_painter.fillRect(area, QBrush(Qt::black));
  veil_painter.end();
  painter.drawImage(QRect(QPoint(0, 0), size), veil);
}

void PaintDim(QPainter& painter, const QSize& size, double opacity) {
  // The opacity stays set on the painter, so later drawing with it is dimmed as well.
  painter.setOpacity(opacity);
  painter.fillRect(QRect(QPoint(0, 0), size), Qt::black);
}

QRect TargetAt(const std::vector<QRect>& targets, std::size_t index) {
  return index < targets.size() ? targets[index] : QRect();
}

}  // namespace cantiva::guide
