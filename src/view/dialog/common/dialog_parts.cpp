/*
 * Makes the panels, buttons and labels the frameless dialogs share and applies their style. Each
 * part carries an object name and a property for the style file to select it by. Except in
 * MakeTitledPanels, placing the parts in a layout is left to the caller.
 */
#include "view/dialog/common/dialog_parts.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "view/common/theme/theme.h"

namespace cantiva::dialog_parts {

namespace {

// Properties by which the dialogs' style file addresses the parts.
constexpr char kButtonProperty[] = "dialogButton";
constexpr char kPanelProperty[] = "dialogPanel";
constexpr char kTextProperty[] = "dialogText";
constexpr char kDialogStyle[] = "dialogs";

}  // namespace

QPushButton* MakeButton(const QString& text, ButtonKind kind, const char* object_name,
                        QWidget* parent) {
  auto* button = new QPushButton(text, parent);
  button->setObjectName(QLatin1String(object_name));
  button->setFixedSize(theme::kDialogButtonSize);
  // QDialog makes its push buttons auto-default, and Enter would then click one of them; a dialog
  // that wants Enter has to handle the key.
  button->setAutoDefault(false);
  button->setDefault(false);
  button->setProperty(kButtonProperty, kind == ButtonKind::kConfirm ? "confirm" : "other");
  return button;
}

QWidget* MakePanel(PanelKind kind, const char* object_name, QWidget* parent) {
  auto* panel = new QWidget(parent);
  panel->setObjectName(QLatin1String(object_name));
  // Has the plain widget paint the background from the style sheet, which the translucent window
  // behind it does not supply.
  panel->setAttribute(Qt::WA_StyledBackground);
  panel->setProperty(kPanelProperty, kind == PanelKind::kTitleStrip ? "title" : "body");
  if (kind == PanelKind::kTitleStrip) panel->setFixedHeight(theme::kDialogTitleHeight);
  return panel;
}

TitledPanels MakeTitledPanels(QDialog* dialog, QLabel* title, const PanelNames& names) {
  auto* outer = new QVBoxLayout(dialog);
  outer->setContentsMargins(0, 0, 0, 0);
  outer->setSpacing(0);
  QWidget* strip = MakePanel(PanelKind::kTitleStrip, names.title_strip, dialog);
  auto* title_row = new QHBoxLayout(strip);
  title_row->setContentsMargins(0, 0, 0, 0);
  // Adding the title to the row makes it a child of the strip, whatever parent it was created
  // with.
  title_row->addWidget(title);
  outer->addWidget(strip);
  QWidget* body = MakePanel(PanelKind::kBody, names.body, dialog);
  // The strip has a fixed height, so the stretch gives the body all the rest.
  outer->addWidget(body, 1);
  return {strip, title_row, body};
}

QLabel* MakeTitleLabel(const QString& text, const char* object_name, QWidget* parent) {
  auto* label = new QLabel(text, parent);
  label->setObjectName(QLatin1String(object_name));
  label->setProperty(kPanelProperty, "title_text");
  label->setAlignment(Qt::AlignCenter);
  label->setTextFormat(Qt::PlainText);
  return label;
}

QLabel* MakeTextLabel(const QString& text, const char* object_name, QWidget* parent) {
  auto* label = new QLabel(text, parent);
  label->setObjectName(QLatin1String(object_name));
  label->setProperty(kTextProperty, true);
  label->setTextFormat(Qt::PlainText);
  return label;
}

void MakeFramelessTranslucent(QDialog* dialog) {
  // Changing the flags hides a visible window, so this belongs before the first show.
  dialog->setWindowFlags(dialog->windowFlags() | Qt::FramelessWindowHint);
  dialog->setAttribute(Qt::WA_TranslucentBackground);
  dialog->setAttribute(Qt::WA_DeleteOnClose);
}

void ApplyDialogStyle(QWidget* dialog) { dialog->setStyleSheet(theme::StyleSheet(kDialogStyle)); }

}  // namespace cantiva::dialog_parts
