#pragma once

#include <QSize>
#include <QString>

class QPushButton;
class QWidget;

namespace cantiva::closable_title {

// The 30 px title strip of a frameless dialog with a small close button at its left and
// the title centred.
struct Strip {
  QWidget* strip;
  QPushButton* close;
};
Strip Make(QWidget* parent, const QString& title, QSize close_icon_size);

// Applies the common dialog style and the crash and update dialogs' own.
void ApplyStyle(QWidget* dialog);

}  // namespace cantiva::closable_title
