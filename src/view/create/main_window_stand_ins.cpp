/*
 * Makes a bare placeholder widget that can be found by its object name.
 */
#include "view/create/main_window_stand_ins.h"

namespace cantiva::stand_in {

QWidget* MakeEmpty(QWidget* parent, const char* name) {
  auto* widget = new QWidget(parent);
  widget->setObjectName(QString::fromLatin1(name));
  return widget;
}

}  // namespace cantiva::stand_in
