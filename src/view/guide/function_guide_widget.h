#pragma once

#include <QWidget>

namespace cantiva {

// Announces the new interface, then shows the card of the two new vocal tools.
// A closed overlay stays hidden in the window.
class FunctionGuideWidget : public QWidget {
  Q_OBJECT

 public:
  explicit FunctionGuideWidget(QWidget* parent);

  void StartFunctionDialog();
  void StartFunctionImageDialog();

 protected:
  void paintEvent(QPaintEvent* event) override;
};

}  // namespace cantiva
