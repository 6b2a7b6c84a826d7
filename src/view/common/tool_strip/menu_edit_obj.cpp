/*
 * Opens a row of tool buttons at the pointer, tracks which one the pointer is over and, on
 * closing, stores that tool as the current one of the edit mode. ShowMenu fixes the mode, fills
 * tools_ and from it buttons_, and ends with a MoveEvent. MoveEvent leaves the pick in result_,
 * and HideMenu moves it into current_tools_, reports it and clears it. Tools and buttons are
 * rebuilt at each opening, while current_tools_ lasts as long as the object.
 */
#include "view/common/tool_strip/menu_edit_obj.h"

#include <QHBoxLayout>
#include <QLayoutItem>
#include <QList>
#include <QRect>

#include "models/telemetry/sensor_center.h"
#include "util/single_instance.h"
#include "view/common/theme/theme.h"

namespace cantiva {

namespace {

// The tools each mode offers, left to right; any other mode offers those of the rap
// parameters.
QList<MenuEditObj::Control_Type> ToolsOfMode(MenuEditObj::Type type) {
  using M = MenuEditObj;
  switch (type) {
    case M::TYPE_GENERAL:
      return {M::CONTROL_SELECT, M::CONTROL_PEN, M::CONTROL_ERASER, M::CONTROL_MUTE};
    case M::TYPE_NOTES:
      return {M::CONTROL_SELECT, M::CONTROL_PEN, M::CONTROL_ERASER, M::CONTROL_CUT,
              M::CONTROL_COPY};
    case M::TYPE_PITCH:
      return {M::CONTROL_PEN, M::CONTROL_ERASER, M::CONTROL_ANCHOR_POINT, M::CONTROL_VIBRATO,
              M::CONTROL_FIXED_BRUSH};
    case M::TYPE_PARAMS:
      return {M::CONTROL_PEN, M::CONTROL_ERASER, M::CONTROL_FADER};
    default:
      return {M::CONTROL_ERASER, M::CONTROL_FADER};
  }
}

// Keeps 0 to 3 and turns every other value into TYPE_RAP_PARAMS, so that an unknown number still
// gets a tool list and shares one key in current_tools_.
MenuEditObj::Type NormalisedMode(MenuEditObj::Type type) {
  return type >= MenuEditObj::TYPE_GENERAL && type <= MenuEditObj::TYPE_PARAMS
             ? type
             : MenuEditObj::TYPE_RAP_PARAMS;
}

QString IconOfTool(MenuEditObj::Control_Type tool) {
  using M = MenuEditObj;
  switch (tool) {
    case M::CONTROL_SELECT:
      return QStringLiteral(":/img/menu/mouse");
    case M::CONTROL_PEN:
      return QStringLiteral(":/img/menu/pen");
    case M::CONTROL_ERASER:
      return QStringLiteral(":/img/menu/eraser");
    case M::CONTROL_MUTE:
      return QStringLiteral(":/img/menu/mute");
    case M::CONTROL_CUT:
      return QStringLiteral(":/img/menu/cut");
    case M::CONTROL_ANCHOR_POINT:
      return QStringLiteral(":/img/menu/control_point");
    case M::CONTROL_VIBRATO:
      return QStringLiteral(":/img/menu/vibrato");
    case M::CONTROL_FADER:
      return QStringLiteral(":/img/menu/fader");
    case M::CONTROL_FIXED_BRUSH:
      return QStringLiteral(":/img/menu/brush");
    case M::CONTROL_COPY:
      return QStringLiteral(":/img/menu/copy");
    default:
      return QString();
  }
}

QString AnalyticsModeText(MenuEditObj::Type type) {
  switch (type) {
    case MenuEditObj::TYPE_NOTES:
      return QStringLiteral("音符");
    case MenuEditObj::TYPE_PITCH:
      return QStringLiteral("音高");
    case MenuEditObj::TYPE_PARAMS:
      return QStringLiteral("参数");
    default:
      return QString();
  }
}

QString AnalyticsToolText(MenuEditObj::Control_Type tool) {
  using M = MenuEditObj;
  switch (tool) {
    case M::CONTROL_SELECT:
      return QStringLiteral("选中");
    case M::CONTROL_PEN:
      return QStringLiteral("画笔");
    case M::CONTROL_ERASER:
      return QStringLiteral("橡皮");
    case M::CONTROL_CUT:
      return QStringLiteral("裁剪");
    case M::CONTROL_ANCHOR_POINT:
      return QStringLiteral("锚点");
    case M::CONTROL_VIBRATO:
      return QStringLiteral("颤音");
    case M::CONTROL_FADER:
      return QStringLiteral("推子");
    case M::CONTROL_FIXED_BRUSH:
      return QStringLiteral("固定笔刷");
    case M::CONTROL_COPY:
      return QStringLiteral("复制");
    default:
      return QString();
  }
}

// The part of a button that picks its tool: all of it but two pixels on the left, edges
// included.
bool InHitArea(const QWidget* button, const QPointF& point) {
  const QPoint corner = button->mapToGlobal(QPoint(0, 0));
  // The two pixels left out are what a wide button has beyond kButtonSide: a 30 pixel button at x
  // = 485 takes 487 to 515.
  const qreal left = corner.x() + 2;
  const qreal right = left + (button->width() - 2);
  const qreal top = corner.y();
  const qreal bottom = top + button->height();
  return point.x() >= left && point.x() <= right && point.y() >= top && point.y() <= bottom;
}

}  // namespace

MenuEditObj* MenuEditObj::instance() { return SingleInstance<MenuEditObj>::Get(); }

// The rap parameters start without an entry, so GetControlType answers select for them until a
// tool is stored, although their strip does not offer it.
MenuEditObj::MenuEditObj()
    : left_end_style_(theme::StyleSheet("tool_strip_left_end")),
      right_end_style_(theme::StyleSheet("tool_strip_right_end")),
      current_tools_({{TYPE_GENERAL, CONTROL_SELECT},
                      {TYPE_NOTES, CONTROL_SELECT},
                      {TYPE_PITCH, CONTROL_PEN},
                      {TYPE_PARAMS, CONTROL_PEN}}) {
  setWindowFlags(windowFlags() | Qt::Tool | Qt::FramelessWindowHint);
  setAttribute(Qt::WA_TranslucentBackground);
  layout_ = new QHBoxLayout(this);
  layout_->setSpacing(0);
  layout_->setContentsMargins(0, 0, 0, 0);
}

bool MenuEditObj::ShowMenu(Type type, QPointF globalPos) {
  mode_ = NormalisedMode(type);
  // Drops the pick of an opening that HideMenu did not end.
  result_ = CONTROL_NONE;
  BuildTools(mode_);
  BuildButtons();
  show();
  move(static_cast<int>(globalPos.x()) - kOpenOffset,
       static_cast<int>(globalPos.y()) - kOpenOffset);
  // Comes after show because MoveEvent does nothing on a hidden strip. A press at (500, 300) puts
  // the strip at (485, 285), 15 pixels into the first button, so a release without movement picks
  // the first tool.
  return MoveEvent(globalPos);
}

void MenuEditObj::BuildTools(Type type) {
  tools_.clear();
  // The map sorts by enum value, and that order, not the order of the list, decides where the
  // buttons stand. The lists above are already ascending.
  for (Control_Type tool : ToolsOfMode(type)) tools_.insert(tool, IconOfTool(tool));
}

void MenuEditObj::BuildButtons() {
  // The layout item does not own its widget, so both are deleted; the null from an empty layout
  // ends the loop.
  while (QLayoutItem* item = layout_->takeAt(0)) {
    delete item->widget();
    delete item;
  }
  // Less than the fixed button widths add up to: five tools give 140 pixels, their buttons 4 * 30
  // + 28 = 148, so neighbours overlap by two pixels.
  setFixedSize(kButtonSide * static_cast<int>(tools_.size()), kButtonSide);
  buttons_.clear();
  const int n = static_cast<int>(tools_.size());
  int index = 0;
  for (auto it = tools_.cbegin(); it != tools_.cend(); ++it, ++index) {
    auto* button = new QWidget(this);
    const bool last = index == n - 1 && n > 1;
    button->setFixedSize(last ? kButtonSide : kWideButtonWidth, kButtonSide);
    // Must precede StyleButton, which finds the button's tool, and through it the icon, in
    // buttons_.
    buttons_.insert(button, it.key());
    StyleButton(button, index, n, it.key() == GetControlType(mode_));
    layout_->addWidget(button);
  }
}

void MenuEditObj::StyleButton(QWidget* button, int index, int count, bool highlighted) const {
  const int n = count;
  // A lone button counts as the left end.
  const QString end_style = index == 0                  ? left_end_style_
                            : (index == n - 1 && n > 1) ? right_end_style_
                                                        : QString();
  button->setStyleSheet(theme::StyleSheet(
      "tool_strip_button", {{"end", end_style},
                            {"ground", highlighted ? theme::kAccent : theme::kSurface},
                            {"icon", tools_.value(buttons_.value(button))}}));
}

bool MenuEditObj::MoveEvent(QPointF globalPos) {
  if (!isVisible()) return false;
  // Walks the layout and not buttons_, which is sorted by pointer, because StyleButton needs the
  // position in the row.
  for (int i = 0; i < layout_->count(); ++i) {
    QWidget* button = layout_->itemAt(i)->widget();
    const bool hit = InHitArea(button, globalPos);
    // A pointer off all buttons leaves the last pick standing, so a release outside the strip
    // still takes it. On an edge shared by two hit areas the later button wins.
    if (hit) result_ = buttons_.value(button);
    StyleButton(button, i, layout_->count(), hit);
  }
  return true;
}

bool MenuEditObj::HideMenu(const std::function<void()>& callback) {
  const bool was_visible = isVisible();
  if (was_visible) {
    close();
    // The callback runs before result_ is cleared, so it can read the pick with GetResult, which
    // may be CONTROL_NONE. On this path current_tools_ stays as it is.
    if (callback) {
      callback();
    } else if (result_ != CONTROL_NONE) {
      current_tools_.insert(mode_, result_);
      SendEvent(mode_, result_);
    }
  }
  result_ = CONTROL_NONE;
  return was_visible;
}

// Stores under the type as given, without NormalisedMode, and works whether or not the strip is
// open.
void MenuEditObj::SetControlType(Type type, Control_Type tool) {
  current_tools_.insert(type, tool);
  SendEvent(type, tool);
}

MenuEditObj::Control_Type MenuEditObj::GetControlType(Type type) const {
  return current_tools_.value(type, CONTROL_SELECT);
}

// Reports even when a text is empty: the general and rap-parameter modes have no mode text, and
// mute has no tool text.
void MenuEditObj::SendEvent(Type type, Control_Type tool) {
  SensorCenter::instance()->SendChangeTool(AnalyticsModeText(type), AnalyticsToolText(tool));
}

}  // namespace cantiva
