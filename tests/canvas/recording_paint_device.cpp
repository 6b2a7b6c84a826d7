/*
 * Records painting instead of rasterising it. QPainter asks the device for its engine, passes
 * state changes to updateState and then calls the draw methods, which store each item with the pen
 * or brush in force, mapped by the current transform. The device owns the engine and hands out its
 * lists by reference, so they are valid only as long as the device lives.
 */
#include "recording_paint_device.h"

#include <QPaintEngineState>
#include <QPainterPath>
#include <QPolygonF>
#include <climits>

namespace cantiva::test {

class RecordingPaintDevice::Engine : public QPaintEngine {
 public:
  // Claiming every feature keeps QPainter from emulating any: primitives arrive untransformed, and
  // the draw methods must map them.
  Engine() : QPaintEngine(QPaintEngine::AllFeatures) {}

  bool begin(QPaintDevice*) override { return true; }
  bool end() override { return true; }
  Type type() const override { return QPaintEngine::User; }
  void updateState(const QPaintEngineState& state) override {
    // Only the parts flagged as dirty have changed, so the others keep their last values.
    if (state.state() & QPaintEngine::DirtyPen) pen_ = state.pen();
    if (state.state() & QPaintEngine::DirtyBrush) brush_ = state.brush();
    if (state.state() & QPaintEngine::DirtyTransform) transform_ = state.transform();
  }
  // Pure virtual in the base class, so it has to exist; pixmaps are not recorded.
  void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
  void drawTextItem(const QPointF& origin, const QTextItem& item) override {
    texts_.append({transform_.map(origin), item.text()});
  }
  void drawLines(const QLineF* lines, int count) override {
    for (int i = 0; i < count; ++i) lines_.append({transform_.map(lines[i]), pen_});
  }
  void drawPath(const QPainterPath& path) override {
    // The box is taken after mapping, so a rotated shape gets the box of its rotated outline.
    shapes_.append({transform_.map(path).boundingRect(), brush_.color()});
  }
  void drawPolygon(const QPointF* points, int count, PolygonDrawMode) override {
    shapes_.append(
        {transform_.map(QPolygonF(QList<QPointF>(points, points + count))).boundingRect(),
         brush_.color()});
  }

  QList<Text> texts_;
  QList<Line> lines_;
  QList<Shape> shapes_;

 private:
  QPen pen_;
  QBrush brush_;
  QTransform transform_;
};

RecordingPaintDevice::RecordingPaintDevice(QSize size)
    : size_(size), engine_(std::make_unique<Engine>()) {}

// Defined here because unique_ptr needs the complete Engine type to delete it.
RecordingPaintDevice::~RecordingPaintDevice() = default;

QPaintEngine* RecordingPaintDevice::paintEngine() const { return engine_.get(); }

const QList<RecordingPaintDevice::Text>& RecordingPaintDevice::texts() const {
  return engine_->texts_;
}

const QList<RecordingPaintDevice::Line>& RecordingPaintDevice::lines() const {
  return engine_->lines_;
}

const QList<RecordingPaintDevice::Shape>& RecordingPaintDevice::shapes() const {
  return engine_->shapes_;
}

int RecordingPaintDevice::metric(PaintDeviceMetric metric) const {
  switch (metric) {
    case PdmWidth:
      return size_.width();
    case PdmHeight:
      return size_.height();
    case PdmWidthMM:
      // Whole millimetres at 96 dpi and 25.4 mm per inch: 400 px give 105. This has to agree with
      // the dpi returned below.
      return size_.width() * 254 / 960;
    case PdmHeightMM:
      return size_.height() * 254 / 960;
    case PdmDpiX:
    case PdmDpiY:
    case PdmPhysicalDpiX:
    case PdmPhysicalDpiY:
      return 96;
    case PdmDevicePixelRatio:
      return 1;
    case PdmDevicePixelRatioScaled:
      // The same ratio of 1, expressed in Qt's fixed-point scale.
      return static_cast<int>(QPaintDevice::devicePixelRatioFScale());
    case PdmDepth:
      return 32;
    case PdmNumColors:
      return INT_MAX;
  }
  return 0;
}

}  // namespace cantiva::test
