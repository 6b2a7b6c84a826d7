#pragma once

#include <QPainter>
#include <QRect>

namespace cantiva::guide {

// Draws the picture at the resource |path| into |rect|, rendered at that size.
void PaintPicture(QPainter& painter, const char* path, const QRect& rect);

}  // namespace cantiva::guide
