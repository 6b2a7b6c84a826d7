/*
 * Gives a dialog its name, title, style and single body, and hands back the body and its column
 * for the caller to fill.
 */
#include "view/dialog/about/about_frame.h"

#include <QDialog>
#include <QVBoxLayout>

#include "view/common/theme/theme.h"

namespace cantiva {

namespace {

constexpr QMargins kColumnMargins{0, 30, 0, 30};
constexpr char kStyle[] = "about";

}  // namespace

// The dialog must not have a layout yet, and must be created with new because closing deletes it.
AboutFrame MakeAboutFrame(QDialog* dialog, const QString& object_name, const QString& title) {
  dialog->setObjectName(object_name);
  dialog->setWindowTitle(title);
  dialog->setAttribute(Qt::WA_DeleteOnClose);
  dialog->setStyleSheet(theme::StyleSheet(kStyle));

  auto* outer = new QVBoxLayout(dialog);
  outer->setContentsMargins(0, 0, 0, 0);
  auto* body = new QWidget(dialog);
  body->setObjectName(QStringLiteral("about_body"));
  body->setAttribute(Qt::WA_StyledBackground);
  outer->addWidget(body);
  auto* column = new QVBoxLayout(body);
  column->setContentsMargins(kColumnMargins);
  return {body, column};
}

}  // namespace cantiva
