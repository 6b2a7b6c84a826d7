/*
 * Builds a window around one read-only text box and appends each message as a line at its end,
 * scrolling down to it.
 */
#include "view/shell/log/app_log_monitor_widget.h"

#include <QCoreApplication>
#include <QScrollBar>
#include <QVBoxLayout>

#include "view/common/theme/theme.h"

namespace cantiva {

AppLogMonitorWidget::AppLogMonitorWidget(QWidget* parent) : QWidget(parent) {
  if (objectName().isEmpty()) setObjectName("cantiva__AppLogMonitorWidget");
  resize(540, 700);
  setMinimumSize(540, 700);
  auto* outer = new QVBoxLayout(this);
  outer->setObjectName("verticalLayout");
  outer->setContentsMargins(0, 0, 0, 0);
  auto* child = new QWidget(this);
  child->setObjectName("widget");
  child->setStyleSheet(theme::StyleSheet("log_panel"));
  outer->addWidget(child);
  auto* inner = new QVBoxLayout(child);
  inner->setObjectName("verticalLayout_2");
  log_text_ = new QPlainTextEdit(child);
  log_text_->setObjectName("log_text");
  log_text_->setReadOnly(true);
  log_text_->setStyleSheet(theme::StyleSheet("log_monitor_text"));
  inner->addWidget(log_text_);
  setWindowTitle(
      QCoreApplication::translate("cantiva::AppLogMonitorWidget", "AppLogMonitorWidget"));
}

void AppLogMonitorWidget::insertText(QString text) {
  // Checked before the new message is added, so the text can pass the limit by one message: at
  // 4096 characters the message is appended, at 4097 the old text is cleared first.
  if (log_text_->toPlainText().size() > kMaxTextLength) log_text_->clear();
  // insertPlainText writes at the text cursor, which a click may have moved, so the cursor goes to
  // the end first.
  log_text_->moveCursor(QTextCursor::End);
  log_text_->insertPlainText(text);
  log_text_->insertPlainText("\n");
  repaint();
  log_text_->moveCursor(QTextCursor::End);
  log_text_->verticalScrollBar()->setValue(log_text_->verticalScrollBar()->maximum());
}

}  // namespace cantiva
