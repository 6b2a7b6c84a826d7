/*
 * Checks the tool strip of MenuEditObj: which buttons a mode shows, which tool the pointer picks
 * and what is reported about the pick. A gesture runs ShowMenu, then MoveEvent, then HideMenu;
 * GetResult holds the tool picked so far and goes back to CONTROL_NONE when the strip hides.
 * HideMenu(nullptr) commits that tool to the mode, while a callback runs in place of the commit.
 * Reports go to a recording SensorCenter put in place of the shared instance.
 */
#include <gtest/gtest.h>

#include <QLayout>
#include <QList>
#include <QPair>
#include <memory>

#include "models/telemetry/sensor_center.h"
#include "util/scoped_instance_override.h"
#include "view/common/tool_strip/menu_edit_obj.h"

namespace cantiva {
namespace {

using M = MenuEditObj;

// Keeps the reported pairs in call order, so a test can compare the whole list and notice a
// missing or a repeated report.
class RecordingSensorCenter : public SensorCenter {
 public:
  void SendChangeTool(const QString& paramsType, const QString& useTool) override {
    events.append({paramsType, useTool});
  }
  QList<QPair<QString, QString>> events;
};

class ToolStripTest : public ::testing::Test {
 protected:
  // The global centre of the strip's button at |index|.
  QPointF ButtonCentre(int index) const {
    // Needs a strip that has been shown with a button at this index, since itemAt() returns null
    // past the end.
    const QWidget* button = strip_.layout()->itemAt(index)->widget();
    return button->mapToGlobal(button->rect().center()).toPointF();
  }
  // The icons of the strip's buttons, in order.
  QStringList Icons() const {
    QStringList icons;
    for (int i = 0; i < strip_.layout()->count(); ++i) {
      // Cuts the path out of the style sheet: the first section() drops everything up to "url(",
      // the second keeps what stands before the next ")". From "url(:/img/menu/pen)" this leaves
      // ":/img/menu/pen".
      const QString sheet = strip_.layout()->itemAt(i)->widget()->styleSheet();
      icons.append(sheet.section("url(", 1).section(')', 0, 0));
    }
    return icons;
  }

  // The order of these three members matters: the recorder must exist before the override points
  // to it, and the override must be in place before the strip is built. Destruction runs the other
  // way round.
  RecordingSensorCenter sensors_;
  ScopedInstanceOverride<SensorCenter> scoped_sensors_{&sensors_};
  MenuEditObj strip_;
};

TEST_F(ToolStripTest, EachModeShowsItsToolsInOrderTwentyEightPixelsEach) {
  const struct {
    M::Type mode;
    QStringList icons;
  } cases[] = {
      {M::TYPE_GENERAL, {"mouse", "pen", "eraser", "mute"}},
      {M::TYPE_NOTES, {"mouse", "pen", "eraser", "cut", "copy"}},
      {M::TYPE_PITCH, {"pen", "eraser", "control_point", "vibrato", "brush"}},
      {M::TYPE_PARAMS, {"pen", "eraser", "fader"}},
      {M::TYPE_RAP_PARAMS, {"eraser", "fader"}},
      {static_cast<M::Type>(9), {"eraser", "fader"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.mode);
    ASSERT_TRUE(strip_.ShowMenu(c.mode, QPointF(300, 300)));
    QStringList expected;
    for (const QString& icon : c.icons) expected.append(":/img/menu/" + icon);
    EXPECT_EQ(Icons(), expected);
    EXPECT_EQ(strip_.width(), 28 * c.icons.size());
    EXPECT_EQ(strip_.pos(), QPoint(285, 285));
    // An empty callback closes the strip without committing a tool, so no case changes the current
    // tool of its mode.
    strip_.HideMenu([] {});
  }
}

TEST_F(ToolStripTest, RightClickWithoutMovingPicksTheFirstToolAndReportsItOnce) {
  const struct {
    M::Type mode;
    M::Control_Type first;
    const char* mode_text;
    const char* tool_text;
  } cases[] = {{M::TYPE_NOTES, M::CONTROL_SELECT, "音符", "选中"},
               {M::TYPE_PITCH, M::CONTROL_PEN, "音高", "画笔"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.mode);
    sensors_.events.clear();
    // Starts from a tool other than the expected one, so that the commit is a visible change.
    // SetControlType reports too, which is why the events are cleared again before the gesture.
    strip_.SetControlType(c.mode, M::CONTROL_ERASER);
    sensors_.events.clear();
    const QPointF press(400.7, 300.2);
    EXPECT_TRUE(strip_.ShowMenu(c.mode, press));
    EXPECT_EQ(strip_.GetResult(), c.first);
    EXPECT_TRUE(strip_.HideMenu(nullptr));
    EXPECT_EQ(strip_.GetControlType(c.mode), c.first);
    EXPECT_EQ(sensors_.events, (QList<QPair<QString, QString>>{{c.mode_text, c.tool_text}}));
    EXPECT_EQ(strip_.GetResult(), M::CONTROL_NONE);
  }
}

TEST_F(ToolStripTest, MovingOffTheStripKeepsTheLastToolUnderThePointer) {
  strip_.ShowMenu(M::TYPE_NOTES, QPointF(300, 300));
  EXPECT_TRUE(strip_.MoveEvent(ButtonCentre(3)));
  EXPECT_EQ(strip_.GetResult(), M::CONTROL_CUT);
  // Far outside the strip, which covers 5 · 28 = 140 pixels in width from x = 285.
  strip_.MoveEvent(QPointF(900, 900));
  EXPECT_EQ(strip_.GetResult(), M::CONTROL_CUT);
  strip_.HideMenu(nullptr);
  EXPECT_EQ(strip_.GetControlType(M::TYPE_NOTES), M::CONTROL_CUT);
}

TEST_F(ToolStripTest, HighlightFollowsThePointer) {
  strip_.ShowMenu(M::TYPE_PARAMS, QPointF(300, 300));
  strip_.MoveEvent(ButtonCentre(2));
  const auto highlighted = [this](int i) {
    return strip_.layout()->itemAt(i)->widget()->styleSheet().contains("#FF3A3A");
  };
  EXPECT_FALSE(highlighted(0));
  EXPECT_TRUE(highlighted(2));
  EXPECT_TRUE(strip_.layout()->itemAt(2)->widget()->styleSheet().contains("padding-right:6px"));
}

TEST_F(ToolStripTest, CallbackReplacesTheCommitAndHidingAHiddenStripChangesNothing) {
  EXPECT_FALSE(strip_.HideMenu(nullptr));
  EXPECT_EQ(strip_.GetResult(), M::CONTROL_NONE);
  EXPECT_FALSE(strip_.MoveEvent(QPointF(0, 0)));
  strip_.ShowMenu(M::TYPE_NOTES, QPointF(300, 300));
  // Button 1 is the pen, so a commit would show up as a change from the initial CONTROL_SELECT.
  strip_.MoveEvent(ButtonCentre(1));
  int called = 0;
  EXPECT_TRUE(strip_.HideMenu([&called] { ++called; }));
  EXPECT_EQ(called, 1);
  EXPECT_EQ(strip_.GetControlType(M::TYPE_NOTES), M::CONTROL_SELECT);
  EXPECT_TRUE(sensors_.events.isEmpty());
  EXPECT_EQ(strip_.GetResult(), M::CONTROL_NONE);
}

TEST_F(ToolStripTest, CurrentToolsAtStartAndTheAnalyticsTextsOfAPick) {
  EXPECT_EQ(strip_.GetControlType(M::TYPE_GENERAL), M::CONTROL_SELECT);
  EXPECT_EQ(strip_.GetControlType(M::TYPE_NOTES), M::CONTROL_SELECT);
  EXPECT_EQ(strip_.GetControlType(M::TYPE_PITCH), M::CONTROL_PEN);
  EXPECT_EQ(strip_.GetControlType(M::TYPE_PARAMS), M::CONTROL_PEN);
  EXPECT_EQ(strip_.GetControlType(M::TYPE_RAP_PARAMS), M::CONTROL_SELECT);
  const struct {
    M::Type mode;
    M::Control_Type tool;
    QString mode_text;
    QString tool_text;
  } cases[] = {{M::TYPE_GENERAL, M::CONTROL_MUTE, "", ""},
               {M::TYPE_PARAMS, M::CONTROL_FADER, "参数", "推子"},
               {M::TYPE_PITCH, M::CONTROL_FIXED_BRUSH, "音高", "固定笔刷"},
               {M::TYPE_RAP_PARAMS, M::CONTROL_RAP, "", ""}};
  for (const auto& c : cases) {
    sensors_.events.clear();
    strip_.SetControlType(c.mode, c.tool);
    EXPECT_EQ(strip_.GetControlType(c.mode), c.tool);
    // A pick without texts still counts as one event, with an empty pair. QString treats null and
    // empty as equal, so either form matches.
    EXPECT_EQ(sensors_.events, (QList<QPair<QString, QString>>{{c.mode_text, c.tool_text}}));
  }
}

}  // namespace
}  // namespace cantiva
