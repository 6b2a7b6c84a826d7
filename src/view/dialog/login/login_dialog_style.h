#pragma once

#include <QString>

class QCheckBox;
class QWidget;

namespace cantiva::login_style {

// The 30 px title strip of the login and notice dialogs with its centred title.
QWidget* TitleStrip(const QString& title, int left_margin, QWidget* parent);

// A check box with the notices' ticked indicator, unticked.
QCheckBox* CheckBox(const QString& text, const char* object_name, QWidget* parent);

// The common dialog style and the login dialogs' own.
void Apply(QWidget* dialog);

}  // namespace cantiva::login_style
