/*
 * Fills a menu with one checkable entry per element of kLanes, in that order, and leaves reacting
 * to a choice to the caller, who reads the lane back from the action's data.
 */
#include "view/track/head/lane_menu.h"

#include <QAction>

#include "view/common/menu/cv_menu.h"
#include "view/common/theme/lane_theme.h"

namespace cantiva {

namespace {

QString LaneTitle(Lane lane) {
  switch (lane) {
    case Lane::kMark:
      return QStringLiteral("标记");
    case Lane::kTempo:
      return QStringLiteral(" 曲速");
    case Lane::kBeat:
      return QStringLiteral(" 拍号");
    case Lane::kTone:
      return QStringLiteral(" 调号");
  }
  return QString();
}

}  // namespace

CvMenu* CreateLaneMenu(QWidget* parent, const LaneFlags& flags) {
  auto* menu = new CvMenu(parent, kMenuCommon);
  // The menu deletes itself on closing, so the caller must neither delete it afterwards nor keep
  // the pointer.
  menu->setAttribute(Qt::WA_DeleteOnClose);
  menu->setFixedWidth(theme::lanes::kLaneMenuWidth);
  for (const Lane lane : kLanes) {
    QAction* action = menu->addAction(LaneTitle(lane));
    action->setCheckable(true);
    action->setChecked(flags.Shown(lane));
    action->setData(static_cast<int>(lane));
  }
  return menu;
}

}  // namespace cantiva
