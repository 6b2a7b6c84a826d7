#pragma once

#include "view/canvas/base_scrollbar.h"

namespace cantiva {

// The track view's horizontal bar, 30 px tall: its slider shows a miniature of the patterns of
// all tracks, and its ends can be dragged to zoom.
class CvTrackHorScrollBar : public BaseScrollbar {
  Q_OBJECT

 public:
  CvTrackHorScrollBar(QWidget* parent, Qt::Orientation orientation);

  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;
};

}  // namespace cantiva
