#pragma once

#include <QPoint>
#include <QWidget>

#include "roll_fixture.h"
#include "view/piano/params/params_area.h"
#include "view/piano/params/params_widget.h"
#include "view/piano/params/right_widget.h"
#include "view/piano/params/toolbar/params_tool_bar.h"

namespace cantiva::test {

// The parameter panel stack on the piano roll's page, as the page wires it: the stack spans
// the page, sits on its bottom edge and answers the controller's add and remove signals. The
// open pattern is the plain one at 1920.
class PanelTest : public RollTest {
 protected:
  PanelTest();

  // Adds a panel through the controller, as the add button does; the new, top one.
  ParamsWidget* AddPanel();
  QWidget* Container(int index) const;
  ParamsWidget* Panel(int index) const;
  ParamsToolBar* Bar(int index) const;
  RightWidget* Canvas(int index) const { return Panel(index)->right_widget(); }
  // The canvas point over a pattern tick at a height fraction (0 bottom, 1 top edge).
  QPoint CanvasPoint(const RightWidget* canvas, int tick, double fraction) const;
  // The canvas column of a pattern tick, and the pattern tick of a column.
  int Column(int tick) const;
  int TickAt(int column) const;
  // Press, moves through the points, release, with the left button.
  static void Stroke(RightWidget* canvas, const QList<QPoint>& points);
  // Lets deferred deletions and paints happen.
  static void Settle();

  ParamsArea* area_;
};

}  // namespace cantiva::test
