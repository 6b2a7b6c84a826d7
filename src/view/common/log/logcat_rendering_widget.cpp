/*
 * Shows log text in a read-only editor inside a styled panel. The constructor builds the widgets,
 * and InitView connects the service's log signal to SlReceiveRenderingLog, so no line arrives
 * through that signal before InitView runs. For each line the slot first checks how much text is
 * held, then inserts the line and scrolls to the bottom.
 */
#include "view/common/log/logcat_rendering_widget.h"

#include <QScrollBar>
#include <QTextBlockFormat>
#include <QTextCursor>
#include <QTextEdit>
#include <QVBoxLayout>

#include "models/module/tools_module_service.h"
#include "view/common/theme/theme.h"

namespace cantiva {

namespace {

constexpr QSize kInitialSize(800, 300);
constexpr int kLineHeightPx = 40;
constexpr int kLineBottomMarginPx = 20;

}  // namespace

LogcatRenderingWidget::LogcatRenderingWidget(QWidget* parent) : QWidget(parent) {
  resize(kInitialSize);
  setMinimumWidth(kInitialSize.width());
  setWindowTitle(QStringLiteral("LogcatRenderingWidget"));
  auto* outer = new QVBoxLayout(this);
  outer->setObjectName("verticalLayout");
  outer->setSpacing(0);
  outer->setContentsMargins(0, 0, 0, 0);
  auto* panel = new QWidget(this);
  panel->setObjectName("widget");
  panel->setAttribute(Qt::WA_StyledBackground);
  // Without a selector, so that the text area inside shares the dark ground.
  panel->setStyleSheet(theme::StyleSheet("log_panel"));
  outer->addWidget(panel);
  auto* inner = new QVBoxLayout(panel);
  inner->setObjectName("verticalLayout_2");
  logcat_et_ = new QTextEdit(panel);
  logcat_et_->setObjectName("logcat_et_");
  logcat_et_->setReadOnly(true);
  logcat_et_->setAcceptRichText(false);
  logcat_et_->setStyleSheet(theme::StyleSheet("log_rendering_text"));
  inner->addWidget(logcat_et_);
  ApplyLineSpacing();
}

// Formats only the block that holds the cursor. That is enough on an empty document, because each
// line break inserted afterwards starts a block that takes over the format of the one before it.
void LogcatRenderingWidget::ApplyLineSpacing() {
  QTextBlockFormat format;
  format.setLineHeight(kLineHeightPx, QTextBlockFormat::FixedHeight);
  format.setBottomMargin(kLineBottomMarginPx);
  QTextCursor cursor = logcat_et_->textCursor();
  cursor.setBlockFormat(format);
  logcat_et_->setTextCursor(cursor);
}

void LogcatRenderingWidget::InitView() {
  // A second call would add a second connection, and each line would then appear twice.
  connect(ToolsModuleService::instance(), &ToolsModuleService::SnSendRenderingLog, this,
          &LogcatRenderingWidget::SlReceiveRenderingLog);
}

void LogcatRenderingWidget::SlReceiveRenderingLog(const QString& text) {
  // The check comes before the insertion, so the text can pass the limit by the latest line: at
  // 4096 characters it is kept, at 4097 the next line clears it.
  if (logcat_et_->toPlainText().size() > kMaxKeptCharacters) {
    logcat_et_->clear();
    // clear() also drops the block format, so without this call later lines would lose the fixed
    // height.
    ApplyLineSpacing();
  }
  logcat_et_->insertPlainText(text);
  logcat_et_->insertPlainText(QStringLiteral("\n"));
  logcat_et_->moveCursor(QTextCursor::End);
  logcat_et_->verticalScrollBar()->setValue(logcat_et_->verticalScrollBar()->maximum());
}

}  // namespace cantiva
