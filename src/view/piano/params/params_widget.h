#pragma once

#include <QWidget>

#include "view/piano/params/toolbar/tool_type.h"
#include "works/bean/curve/curve_type.h"

namespace cantiva {

class BottomBarWidget;
class LeftWidget;
class ParamsToolBar;
class PianoState;
class RightWidget;

// One parameter panel under its tool bar: the label column, the curve canvas and the bottom
// strip. It turns the tool bar's choices into calls on the labels and the canvas, and hands
// every wheel and pinch over it to the roll's x axis.
class ParamsWidget : public QWidget {
  Q_OBJECT

 public:
  ParamsWidget(PianoState* state, ParamsToolBar* bar, QWidget* parent);

  LeftWidget* left_widget() const { return left_; }
  RightWidget* right_widget() const { return right_; }
  BottomBarWidget* bottom_bar() const { return bottom_; }

 public slots:
  void SetToolType(ToolType tool);
  void SetEditType(CurveType type);
  void SetPreviewType(CurveType type);
  void SetRapEditType(bool on);
  void SetRapPreviewType(bool on);

 protected:
  void wheelEvent(QWheelEvent* event) override;
  bool event(QEvent* event) override;

 private:
  ParamsToolBar* bar_;
  LeftWidget* left_;
  RightWidget* right_;
  BottomBarWidget* bottom_;
  PianoState* state_;
};

}  // namespace cantiva
