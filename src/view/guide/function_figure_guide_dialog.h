#pragma once

#include <QDialog>

namespace cantiva {

// The card that shows the two new vocal tools with their picture and where to find them.
class FunctionFigureGuideDialog : public QDialog {
  Q_OBJECT

 public:
  static constexpr QRect kCloseRect{210, 300, 80, 40};

  explicit FunctionFigureGuideDialog(QWidget* parent);

 signals:
  void SlCloseGuide();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
};

}  // namespace cantiva
