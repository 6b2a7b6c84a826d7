#pragma once

#include <QMenu>
#include <QPoint>
#include <QString>
#include <QStringList>
#include <memory>

#include "track_fixture.h"
#include "view/track/head/control_area.h"
#include "view/track/lanes/control_area_op.h"
#include "view/track/lanes/control_area_utils.h"

namespace cantiva::test {

// The track view with its song lanes and their header column, over a song of ten 4/4 bars at
// 120 BPM with a key at bar 0; the lane area is open with all four lanes unless a test writes
// the settings before OpenLanes().
class LanesTest : public TrackViewTest {
 protected:
  static constexpr int kBar = 1920;

  LanesTest();

  static void WriteSetting(const char* key, bool value);
  // Opens the view and the column, lets the opening settle and paints the lanes once.
  void OpenLanes();
  ControlAreaOp& lanes() const { return *scene().control_area_op(); }
  ControlOp& lane(Lane which) const { return *lanes().Op(which); }
  // Paints the viewport now, which refreshes the lanes' hit rectangles.
  void Paint() const;
  // The viewport point over a lane's middle row at a tick, |dx| pixels to the right.
  QPoint At(Lane which, int tick, int dx = 0) const;
  QWidget* viewport() const;
  // The toast's text, then lets it go so that the next one shows at once.
  QString TakeToast();

  // A move to the point, with |held| buttons down.
  void Hover(const QPoint& point, Qt::MouseButtons held = Qt::NoButton) const;
  void Press(const QPoint& point, Qt::MouseButton button = Qt::LeftButton) const;
  void Release(const QPoint& point, Qt::MouseButton button = Qt::LeftButton) const;
  void Click(const QPoint& point, Qt::MouseButton button = Qt::LeftButton) const;
  void Drag(const QPoint& from, const QPoint& to) const;
  void DoubleClick(const QPoint& point) const;

  // Chooses |text| in the next menu that shows (a blocking one included); a menu that never
  // shows or lacks the entry fails the test.
  static void PickInNextMenu(const QString& text);
  static QMenu* ShownMenu();
  // Whether a right click at the point opens a menu (closed again at once, so that a blocking
  // one cannot hang the test).
  bool RightClickOpensMenu(const QPoint& point) const;
  static QStringList Entries(const QMenu& menu);

  // The song's lists as text: "pos:value" per entry.
  QStringList Tempos();
  QStringList Beats();
  QStringList Tones();
  QStringList Marks();

  std::unique_ptr<ControlArea> column_;
};

}  // namespace cantiva::test
