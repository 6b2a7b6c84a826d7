#pragma once

#include <QPoint>
#include <QPointF>
#include <QString>
#include <QWidget>

class QLabel;

namespace cantiva {

// The small floating bubble that shows the value being set next to the pointer while a mixer
// control is dragged. A frameless tool-tip window, hidden until shown.
class WidgetValueIndicator : public QWidget {
  Q_OBJECT

 public:
  explicit WidgetValueIndicator(QWidget* parent);

  QString text() const;
  void setText(const QString& text);
  // Global coordinates: the bubble's centre column follows point.x, its top sits `offset`
  // below the anchor's row.
  void changePos(const QPointF& point, const QPoint& anchor, double offset);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QLabel* label_;
};

// Where a control's bubble goes: the global pointer position with its x held inside the
// control's global left and right edges, and the control's global top-left as the anchor.
void PlaceIndicator(WidgetValueIndicator* indicator, const QWidget* control,
                    const QPointF& global_pointer, double offset);

}  // namespace cantiva
