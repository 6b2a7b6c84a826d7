#pragma once

#include <QRect>
#include <QWidget>

namespace cantiva {

// Shows a user who knows the editor the mark lane: the guide opens the lanes, points at the
// button that opens them, then inserts an example mark and tells how marks are added.
// A closed overlay stays hidden in the window.
class MarkGuideWidget : public QWidget {
  Q_OBJECT

 public:
  explicit MarkGuideWidget(QWidget* parent);

  // |button_rect| is the lanes button, in main-window coordinates.
  void StartMarkGuide1(const QRect& button_rect);
  void StartMarkGuide2();

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  // Where a bubble stands below the button, moved by |shift|.
  QPoint BubblePosition(const QPoint& shift) const;

  QRect current_rect_;
};

}  // namespace cantiva
