#include "view/common/search/rename_line_edit.h"

#include <QKeyEvent>

namespace cantiva {

const char RenameLineEdit::kRecentNameStyle[] =
    "QLineEdit{border:0px solid black;border-radius:0px;padding:0px 0px;"
    "background-color:transparent;color:#EAEAEA;font-size:10px;"
    "selection-background-color:#FF3A3A;selection-color:#FFFFFF;}";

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
