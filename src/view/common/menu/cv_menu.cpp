/*
 * Both constructors pass through SetUpWindow, which sets the window attributes and then applies a
 * look through SetMenuStyle. The constructor with a title takes the default look, and SetMenuStyle
 * can replace the look later.
 */
#include "view/common/menu/cv_menu.h"

#include <QAction>
#include <QEvent>

#include "view/common/menu/menu_styles.h"

namespace cantiva {

// These references bind to function-local statics, so they stay valid after initialisation.
// Binding them builds the sheets during static initialisation, so theme::StyleSheet must not
// depend on anything that main() sets up.
const QString& CvMenu::kDefaultStyle = menu_styles::DefaultStyle();
const QString& CvMenu::kCommonStyle = menu_styles::CommonStyle();
const QString& CvMenu::kCommon_2Style = menu_styles::Common2Style();
const QString& CvMenu::kParamType_Style = menu_styles::ParamTypeStyle();

CvMenu::CvMenu(QWidget* parent, MenuType type) : QMenu(parent) { SetUpWindow(type); }

CvMenu::CvMenu(const QString& title, QWidget* parent) : QMenu(title, parent) {
  SetUpWindow(kMenuDefault);
}

void CvMenu::SetUpWindow(MenuType type) {
  setAttribute(Qt::WA_TranslucentBackground);
  setWindowFlags(windowFlags() | Qt::FramelessWindowHint | Qt::NoDropShadowWindowHint);
  // A menu with a parent survives being closed and is deleted along with that parent.
  if (parent() == nullptr) setAttribute(Qt::WA_DeleteOnClose);
  SetMenuStyle(type);
}

void CvMenu::SetMenuStyle(MenuType type) {
  switch (type) {
    case kMenuCommon:
      setStyleSheet(menu_styles::CommonStyle());
      break;
    case kMenuCommon2:
      setStyleSheet(menu_styles::Common2Style());
      break;
    case kMenuParamType:
      setStyleSheet(menu_styles::ParamTypeStyle());
      break;
    // Covers kMenuDefault as well as values outside the enumeration.
    default:
      setStyleSheet(menu_styles::DefaultStyle());
      break;
  }
}

bool CvMenu::eventFilter(QObject* object, QEvent* event) {
  if (qobject_cast<QAction*>(object) != nullptr && event->type() == QEvent::Shortcut) {
    return true;
  }
  return QMenu::eventFilter(object, event);
}

}  // namespace cantiva
