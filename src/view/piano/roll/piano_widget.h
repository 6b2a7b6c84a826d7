#pragma once

#include <QPointF>

#include "view/canvas/cv_graphics_widget.h"

namespace cantiva {

class PianoRollWidget;
class PianoScaleYAxis;
class PianoState;

// The piano roll's view: the time-axis canvas with the pitch axis, the key strip at its left
// (the corner above it is left free for the page's panel), the tool cursors and the tool strip
// that a right click on empty canvas opens.
class PianoWidget : public CvGraphicsWidget {
  Q_OBJECT

 public:
  PianoWidget(PianoState* state, QWidget* parent);

  PianoScaleYAxis* scale_y() const { return scale_y_; }
  PianoRollWidget* piano_roll() const { return piano_roll_; }
  PianoState* state() const { return state_; }
  int ScrollbarBottomMargin() const override { return scroll_bar_bottom_margin_; }
  void SetScrollBarBottomMargin(int margin);

  bool UseBeatGrid() override { return false; }
  void SyncScroll() override;
  bool ScaleYHandler(double delta, const QPointF& view_point) override;

  // The key strip's hover from the remembered pointer y.
  void RefreshPianoRollHover();
  // Sizes and places the key strip so that its keys scroll with the rows.
  void ReSetPianoRollGem();

 public slots:
  void PianoToolChanged();
  // Scrolls so that the lower edge of the pitch's row lands at the viewport y.
  void AlignPitchToY(double pitch, double view_y);

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  void leaveEvent(QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  double RowHeight() const;
  int MenuType() const;
  void ApplyCursor();

  PianoScaleYAxis* scale_y_ = nullptr;
  int scroll_bar_bottom_margin_ = 0;
  // Made after the scroll bars, whose first changes come before it exists.
  PianoRollWidget* piano_roll_ = nullptr;
  PianoState* state_;
  QPointF press_point_;
};

}  // namespace cantiva
