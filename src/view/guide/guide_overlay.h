#pragma once

#include <QPainter>
#include <QPoint>
#include <QRect>
#include <QWidget>
#include <vector>

namespace cantiva::guide {

// Where the overlay's coordinates start on the screen: its parent window's position plus the
// overlay's offset in it. The guides place their top-level bubbles from here.
QPoint ScreenOrigin(const QWidget* overlay);

// Dims the whole overlay and lightens |bright_areas|: they keep a light veil, so the user
// sees they are still under the guide.
void PaintSpotlight(QPainter& painter, const QSize& size, const std::vector<QRect>& bright_areas);

// Fills the overlay evenly with black at |opacity|.
void PaintDim(QPainter& painter, const QSize& size, double opacity);

// The rectangle at |index| of a guide's targets; an empty one when the window gave fewer.
QRect TargetAt(const std::vector<QRect>& targets, std::size_t index);

}  // namespace cantiva::guide
