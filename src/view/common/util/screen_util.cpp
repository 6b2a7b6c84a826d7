/*
 * Remembers the window registered last and works out popup positions from its geometry at the
 * moment of the call, so a position goes stale once that window moves or is resized. The window is
 * held through a QPointer, which turns null when the widget is destroyed.
 */
#include "view/common/util/screen_util.h"

#include <QDir>
#include <QGuiApplication>
#include <QMessageBox>
#include <QPixmap>
#include <QScreen>
#include <QWidget>
#include <QWindow>

#include "util/single_instance.h"

namespace cantiva {

ScreenUtil* ScreenUtil::instance() { return SingleInstance<ScreenUtil>::Get(); }

ScreenUtil::ScreenUtil() = default;

void ScreenUtil::setCurShowWidget(QWidget* widget) { cur_show_widget_ = widget; }

QWidget* ScreenUtil::getCurShowWidget() const { return cur_show_widget_.data(); }

QPoint ScreenUtil::GetCenterPos(int w, int h) const {
  if (cur_show_widget_.isNull()) return {0, 0};
  const QPoint origin = cur_show_widget_->pos();
  const QSize size = cur_show_widget_->size();
  // A window at (100, 50) sized 1000 x 800 puts a 400 x 200 popup at (100 + 500 - 200, 50 + 400 -
  // 100) = (400, 350).
  return {origin.x() + size.width() / 2 - w / 2, origin.y() + size.height() / 2 - h / 2};
}

QPoint ScreenUtil::GetBottomCenterPos(int w, int h) const {
  if (cur_show_widget_.isNull()) return {0, 0};
  const QPoint origin = cur_show_widget_->pos();
  const QSize size = cur_show_widget_->size();
  // The division comes first and drops the remainder: a height of 802 gives 200 * 3 = 600.
  return {origin.x() + size.width() / 2 - w / 2, origin.y() + (size.height() / 4) * 3 - h / 2};
}

bool ScreenUtil::ShootApplicationScreen(QWidget* widget, const QString& path, const QRect& rect) {
  const QWindow* window = widget->windowHandle();
  // The screen is only tested for presence; grab renders the widget itself, so windows lying over
  // it stay out of the picture.
  const QScreen* screen = window != nullptr ? window->screen() : QGuiApplication::primaryScreen();
  if (screen == nullptr) return false;
  if (!widget->grab(rect).save(path)) {
    QMessageBox::warning(widget, QStringLiteral("Save ProjectError"),
                         QStringLiteral("The image could not be saved to \"%1\".")
                             .arg(QDir::toNativeSeparators(path)));
    return false;
  }
  return true;
}

void ScreenUtil::ResetCurrentPressedKey() { current_pressed_key_ = Qt::Key_unknown; }

void ScreenUtil::SetCurrentPressedKey(Qt::Key key) { current_pressed_key_ = key; }

Qt::Key ScreenUtil::CurrentPressedKey() const { return current_pressed_key_; }

}  // namespace cantiva
