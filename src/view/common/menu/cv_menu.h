#pragma once

#include <QMenu>
#include <QString>

namespace cantiva {

// The look of a CvMenu.
enum MenuType : int {
  kMenuDefault = 0,
  kMenuCommon = 1,
  kMenuCommon2 = 2,
  kMenuParamType = 3,
};

// The program's dark, frameless menu in one of four looks. Without a parent it deletes
// itself when closed. It swallows the shortcut events of its actions, so that a shortcut
// shown in the menu does not fire while the menu is open.
class CvMenu : public QMenu {
  Q_OBJECT

 public:
  static const QString& kDefaultStyle;
  static const QString& kCommonStyle;
  static const QString& kCommon_2Style;
  static const QString& kParamType_Style;

  explicit CvMenu(QWidget* parent = nullptr, MenuType type = kMenuDefault);
  CvMenu(const QString& title, QWidget* parent);

  void SetMenuStyle(MenuType type);

 protected:
  bool eventFilter(QObject* object, QEvent* event) override;

 private:
  void SetUpWindow(MenuType type);
};

}  // namespace cantiva
