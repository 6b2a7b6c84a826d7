/*
 * Gives the guide tests their window, their input and two views of a painted widget. One view
 * renders the widget onto a device whose engine keeps text items with their pen colours; the other
 * renders onto a transparent image for reading pixels. Both leave out the window background, so
 * what they show comes from the widgets' own painting.
 */
#include "guide_test_kit.h"

#include <QCoreApplication>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QTest>
#include <QTextItem>

namespace cantiva::test {

namespace {

constexpr int kDeviceSide = 1000;
constexpr int kDeviceDpi = 96;

// A paint engine that keeps the texts drawn on it and ignores everything else.
class TextRecordingEngine : public QPaintEngine {
 public:
  // Claiming all features makes QPainter pass its calls on instead of emulating some of them,
  // which could turn text into something else.
  TextRecordingEngine() : QPaintEngine(QPaintEngine::AllFeatures) {}

  bool begin(QPaintDevice*) override { return true; }
  bool end() override { return true; }
  void updateState(const QPaintEngineState& state) override {
    // The pen arrives only when it changes, so it is remembered for the text items that follow.
    if (state.state() & QPaintEngine::DirtyPen) pen_ = state.pen().color();
  }
  void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
  void drawImage(const QRectF&, const QImage&, const QRectF&, Qt::ImageConversionFlags) override {}
  void drawPath(const QPainterPath&) override {}
  void drawPolygon(const QPointF*, int, PolygonDrawMode) override {}
  void drawRects(const QRectF*, int) override {}
  void drawTextItem(const QPointF&, const QTextItem& item) override {
    texts_.append({item.text(), pen_});
  }
  Type type() const override { return QPaintEngine::User; }

  const QList<PaintedText>& texts() const { return texts_; }

 private:
  QColor pen_;
  QList<PaintedText> texts_;
};

class TextRecordingDevice : public QPaintDevice {
 public:
  QPaintEngine* paintEngine() const override { return &engine_; }
  const QList<PaintedText>& texts() const { return engine_.texts(); }

 protected:
  int metric(PaintDeviceMetric metric) const override {
    switch (metric) {
      case PdmWidth:
      case PdmHeight:
        return kDeviceSide;
      case PdmDpiX:
      case PdmDpiY:
      case PdmPhysicalDpiX:
      case PdmPhysicalDpiY:
        return kDeviceDpi;
      case PdmDepth:
        return 32;
      case PdmDevicePixelRatio:
        return 1;
      case PdmDevicePixelRatioScaled:
        // Qt divides this metric by the same scale, so the result is a ratio of exactly 1.
        return static_cast<int>(devicePixelRatioFScale());
      default:
        return QPaintDevice::metric(metric);
    }
  }

 private:
  // Mutable because paintEngine() is const but must return a pointer to a changeable engine.
  mutable TextRecordingEngine engine_;
};

}  // namespace

QList<PaintedText> PaintedTexts(QWidget* widget) {
  TextRecordingDevice device;
  widget->render(&device, QPoint(), QRegion(), QWidget::DrawChildren);
  return device.texts();
}

QString PaintedTextJoined(QWidget* widget) {
  QString joined;
  // Joined without separators, so a text wrapped over several items can still be found whole.
  for (const PaintedText& text : PaintedTexts(widget)) joined += text.text;
  return joined;
}

QImage RenderOverClear(QWidget* widget) {
  QImage image(widget->size(), QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  widget->render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
  return image;
}

std::unique_ptr<QWidget> MakeStandInWindow(const QSize& size) {
  // The caller owns the window, and with it the overlays placed inside.
  auto window = std::make_unique<QWidget>();
  // The window's inside stands at (0,0) of the screen, its frame (if any) outside it; placed
  // once shown, since the platform places a new window's frame there first.
  window->show();
  window->setGeometry(QRect(QPoint(0, 0), size));
  return window;
}

void Press(QWidget* widget, const QPoint& point) {
  QTest::mouseClick(widget, Qt::LeftButton, Qt::NoModifier, point);
}

// Deferred deletes normally wait for an event loop, which these tests do not run. The null
// receiver means the queued deletions of all objects are delivered.
void RunDeferredDeletes() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

}  // namespace cantiva::test
