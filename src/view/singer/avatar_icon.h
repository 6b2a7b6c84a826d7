#pragma once

#include <QColor>
#include <QLabel>

namespace cantiva {

// A label that draws its picture clipped to a circle, inside a thin ring.
class AvatarIcon : public QLabel {
  Q_OBJECT

 public:
  explicit AvatarIcon(QWidget* parent = nullptr);

  void set_ring_color(const QColor& color);
  const QColor& ring_color() const { return ring_color_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  int ring_width_ = 1;
  QColor ring_color_ = Qt::white;
};

}  // namespace cantiva
