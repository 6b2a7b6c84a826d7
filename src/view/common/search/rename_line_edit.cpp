/*
 * Edits a name in place while holding a second copy of the text, so the owner can still read a
 * result after the visible field has been emptied.
 */
#include "view/common/search/rename_line_edit.h"

#include <QKeyEvent>

#include "view/common/theme/theme.h"

namespace cantiva {

const QString RenameLineEdit::kRecentNameStyle = theme::StyleSheet("search_rename");

RenameLineEdit::RenameLineEdit(QWidget* parent) : QLineEdit(parent) {
  setContextMenuPolicy(Qt::NoContextMenu);
  setStyleSheet(kRecentNameStyle);
  setFocusPolicy(Qt::StrongFocus);
}

void RenameLineEdit::ShowText(const QString& text) {
  kept_text_ = text;
  setText(text);
  setVisible(true);
  selectAll();
  setFocus();
}

void RenameLineEdit::HideAndClearText() {
  // Must come before clear(), which would leave an empty text to keep.
  kept_text_ = text();
  hide();
  clear();
}

void RenameLineEdit::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape) {
    hide();
    clear();
  }
  QLineEdit::keyPressEvent(event);
}

}  // namespace cantiva
