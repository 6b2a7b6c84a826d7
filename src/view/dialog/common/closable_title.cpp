/*
 * Builds a title strip whose close button does nothing until the caller connects it; the caller
 * also places the strip in its own layout.
 */
#include "view/dialog/common/closable_title.h"

#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QPushButton>

#include "view/common/theme/theme.h"
#include "view/dialog/common/dialog_parts.h"

namespace cantiva::closable_title {

namespace {

constexpr QSize kCloseButtonSize{10, 10};
constexpr QMargins kStripMargins{10, 0, 10, 0};
constexpr char kCloseIcon[] = ":/img/tips/close";
constexpr char kStyle[] = "crash_update";

}  // namespace

Strip Make(QWidget* parent, const QString& title, QSize close_icon_size) {
  auto* strip =
      dialog_parts::MakePanel(dialog_parts::PanelKind::kTitleStrip, "title_strip", parent);
  auto* row = new QHBoxLayout(strip);
  row->setContentsMargins(kStripMargins);
  auto* close = new QPushButton(strip);
  close->setObjectName("close_button");
  close->setFixedSize(kCloseButtonSize);
  close->setIcon(QIcon(QLatin1String(kCloseIcon)));
  close->setIconSize(close_icon_size);
  close->setAutoDefault(false);
  close->setFocusPolicy(Qt::NoFocus);
  row->addWidget(close);
  auto* label = dialog_parts::MakeTitleLabel(title, "title_label", strip);
  label->setProperty("closableTitle", true);
  row->addWidget(label, 1);
  // A blank as wide as the close button balances it, so the title is centred in the whole strip
  // and not just in the space beside the button.
  row->addSpacing(kCloseButtonSize.width());
  return {strip, close};
}

void ApplyStyle(QWidget* dialog) {
  // setStyleSheet replaces the sheet, so both go in one call; on a tie the later one wins.
  dialog->setStyleSheet(theme::StyleSheet("dialogs") + theme::StyleSheet(kStyle));
}

}  // namespace cantiva::closable_title
