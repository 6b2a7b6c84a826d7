/*
 * Puts together the frame, button row and style that the titled dialogs share, using the parts
 * from dialog_parts. A dialog with a title strip calls Make first and fills the body it returns,
 * adds the button row to its own layout and applies the style last.
 */
#include "view/dialog/common/titled_frame.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "view/common/theme/theme.h"
#include "view/dialog/common/dialog_parts.h"

namespace cantiva::titled_frame {

namespace {

constexpr int kButtonRowMargin = 20;
constexpr int kButtonSpacing = 20;
constexpr char kOwnStyle[] = "import_export_dialogs";

}  // namespace

Panels Make(QDialog* dialog, const QString& title) {
  QLabel* title_label = dialog_parts::MakeTitleLabel(title, "title_label", dialog);
  const dialog_parts::TitledPanels panels = dialog_parts::MakeTitledPanels(dialog, title_label);
  return {panels.title_strip, title_label, panels.body};
}

Buttons MakeButtons(QWidget* parent, const QString& confirm_text) {
  auto* row_widget = new QWidget(parent);
  auto* row = new QHBoxLayout(row_widget);
  row->setContentsMargins(0, 0, kButtonRowMargin, kButtonRowMargin);
  row->setSpacing(kButtonSpacing);
  row->addStretch();
  // QObject::tr because a free function has no translation context of its own.
  QPushButton* cancel = dialog_parts::MakeButton(
      QObject::tr("取消"), dialog_parts::ButtonKind::kOther, "cancel_bt", row_widget);
  QPushButton* confirm = dialog_parts::MakeButton(confirm_text, dialog_parts::ButtonKind::kConfirm,
                                                  "post_bt", row_widget);
  row->addWidget(cancel);
  row->addWidget(confirm);
  return {row_widget, cancel, confirm};
}

void AddBetaBadge(const Panels& panels) {
  auto* badge = new QLabel(QStringLiteral("Beta"), panels.title_strip);
  badge->setObjectName("beta_label");
  badge->setAlignment(Qt::AlignCenter);
  badge->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
  // At a fixed width the title no longer fills the strip, so the two stretches take the spare room
  // equally and title and badge stay together in the middle: stretch, title, badge, stretch.
  panels.title->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
  // The cast relies on the strip's layout being the QHBoxLayout made by MakeTitledPanels.
  auto* row = static_cast<QHBoxLayout*>(panels.title_strip->layout());
  row->insertStretch(0);
  row->addWidget(badge);
  row->addStretch();
}

bool IsConfirmKey(const QKeyEvent& event) {
  // Key_Enter is the one on the keypad.
  return event.key() == Qt::Key_Return || event.key() == Qt::Key_Enter;
}

void ApplyStyle(QWidget* dialog) {
  dialog->setStyleSheet(theme::StyleSheet("dialogs") + theme::StyleSheet(kOwnStyle));
}

}  // namespace cantiva::titled_frame
