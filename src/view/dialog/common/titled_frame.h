#pragma once

#include <QString>

class QDialog;
class QKeyEvent;
class QLabel;
class QPushButton;
class QWidget;

namespace cantiva::titled_frame {

// The panels of a frameless import, export or tool dialog: the title strip with its title
// label over the body, together filling the dialog.
struct Panels {
  QWidget* title_strip;
  QLabel* title;
  QWidget* body;
};
Panels Make(QDialog* dialog, const QString& title);

// The right-aligned "取消" and confirm buttons at the foot of a body.
struct Buttons {
  QWidget* row;
  QPushButton* cancel;
  QPushButton* confirm;
};
Buttons MakeButtons(QWidget* parent, const QString& confirm_text);

// Puts the small red-outlined "Beta" mark right after the title, the two centred together.
void AddBetaBadge(const Panels& panels);

// Return or Enter, which confirms the dialogs that take them.
bool IsConfirmKey(const QKeyEvent& event);

// Applies the common dialog style and the import and export dialogs' own.
void ApplyStyle(QWidget* dialog);

}  // namespace cantiva::titled_frame
