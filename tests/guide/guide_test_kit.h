#pragma once

#include <QColor>
#include <QImage>
#include <QList>
#include <QPoint>
#include <QString>
#include <QWidget>
#include <memory>

namespace cantiva::test {

// One text a widget painted, with the pen it was drawn in.
struct PaintedText {
  QString text;
  QColor pen;
};

// Every text |widget| paints, line by line, in painting order.
QList<PaintedText> PaintedTexts(QWidget* widget);
// The painted lines joined, for finding a text that wraps.
QString PaintedTextJoined(QWidget* widget);

// What |widget| paints over a fully transparent ground.
QImage RenderOverClear(QWidget* widget);

// A plain top-level window at (0,0) of the given size that stands in for the editor window.
std::unique_ptr<QWidget> MakeStandInWindow(const QSize& size = QSize(1200, 800));

// A left-button press (and release) at |point| of |widget|.
void Press(QWidget* widget, const QPoint& point);

// The most recently created visible child of |parent| of type T, or null.
template <typename T>
T* ShownChild(QObject* parent) {
  T* found = nullptr;
  for (T* child : parent->findChildren<T*>(Qt::FindDirectChildrenOnly)) {
    if (child->isVisible()) found = child;
  }
  return found;
}

// Lets posted deletions run.
void RunDeferredDeletes();

}  // namespace cantiva::test
