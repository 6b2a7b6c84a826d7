#pragma once

#include <QString>

class QDialog;
class QVBoxLayout;
class QWidget;

namespace cantiva {

// The frame of the about and feedback dialogs: named and titled, deleted when closed, with one
// styled body ("about_body") filling the dialog and a column inside it that the dialog fills.
struct AboutFrame {
  QWidget* body;
  QVBoxLayout* column;
};

AboutFrame MakeAboutFrame(QDialog* dialog, const QString& object_name, const QString& title);

}  // namespace cantiva
