#pragma once

#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QString>

class QWidget;

namespace cantiva {

// The keeper of the current main window (the home page or the editor window, whichever was
// built last), on which popups are placed, and of the last key recorded as pressed.
// User-interface thread only.
class ScreenUtil : public QObject {
  Q_OBJECT

 public:
  static ScreenUtil* instance();

  ScreenUtil();

  void setCurShowWidget(QWidget* widget);
  // None until a window registers itself, and again once that window is gone.
  QWidget* getCurShowWidget() const;

  // Top-left corner that centres a w x h window on the current show widget; (0, 0) without
  // one.
  QPoint GetCenterPos(int w, int h) const;
  // Top-left corner that centres a w x h window horizontally on the current show widget and
  // puts its centre three quarters down it; (0, 0) without one.
  QPoint GetBottomCenterPos(int w, int h) const;

  // Saves the part |rect| of |widget| as a picture at |path| (format from the file name).
  // False without a screen, or when saving fails (a warning box then says so).
  static bool ShootApplicationScreen(QWidget* widget, const QString& path, const QRect& rect);

  void ResetCurrentPressedKey();
  void SetCurrentPressedKey(Qt::Key key);
  Qt::Key CurrentPressedKey() const;

 private:
  QPointer<QWidget> cur_show_widget_;
  Qt::Key current_pressed_key_ = Qt::Key_unknown;
};

}  // namespace cantiva
