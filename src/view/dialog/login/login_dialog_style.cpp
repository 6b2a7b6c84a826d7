/*
 * Supplies the shared title strip, check box and style sheet of the login dialogs. Apply() joins
 * the common sheet and the login one into a single string, with the login rules last so that they
 * win over common rules of equal weight.
 */
#include "view/dialog/login/login_dialog_style.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>

#include "view/common/theme/theme.h"
#include "view/dialog/common/dialog_parts.h"

namespace cantiva::login_style {

namespace {

constexpr char kOwnStyle[] = "login";

}  // namespace

QWidget* TitleStrip(const QString& title, int left_margin, QWidget* parent) {
  QWidget* strip =
      dialog_parts::MakePanel(dialog_parts::PanelKind::kTitleStrip, "title_widget", parent);
  auto* row = new QHBoxLayout(strip);
  row->setContentsMargins(left_margin, 0, 0, 0);
  row->addWidget(dialog_parts::MakeTitleLabel(title, "title_label", strip));
  return strip;
}

QCheckBox* CheckBox(const QString& text, const char* object_name, QWidget* parent) {
  auto* box = new QCheckBox(text, parent);
  box->setObjectName(QLatin1String(object_name));
  // A dynamic property lets a style rule select these boxes whatever their object names are.
  box->setProperty("loginCheck", true);
  return box;
}

void Apply(QWidget* dialog) {
  dialog->setStyleSheet(theme::StyleSheet("dialogs") + theme::StyleSheet(kOwnStyle));
}

}  // namespace cantiva::login_style
