#pragma once

#include <QColor>
#include <QLineF>
#include <QList>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPen>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <memory>

namespace cantiva::test {

// A paint device that keeps what was painted on it, in device coordinates: the texts with their
// baseline origins, the lines with their pens, and the outline of every filled shape with its
// brush colour.
class RecordingPaintDevice : public QPaintDevice {
 public:
  struct Text {
    QPointF origin;
    QString text;
  };
  struct Line {
    QLineF line;
    QPen pen;
  };
  struct Shape {
    QRectF bounds;
    QColor brush;
  };

  explicit RecordingPaintDevice(QSize size);
  ~RecordingPaintDevice() override;

  QPaintEngine* paintEngine() const override;
  const QList<Text>& texts() const;
  const QList<Line>& lines() const;
  const QList<Shape>& shapes() const;

 protected:
  int metric(PaintDeviceMetric metric) const override;

 private:
  class Engine;
  QSize size_;
  std::unique_ptr<Engine> engine_;
};

}  // namespace cantiva::test
