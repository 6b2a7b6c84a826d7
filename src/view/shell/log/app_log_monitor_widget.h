#pragma once

#include <QPlainTextEdit>
#include <QString>
#include <QWidget>

namespace cantiva {

// A read-only log window of monitor messages; the text restarts once it passes 4096
// characters.
class AppLogMonitorWidget : public QWidget {
  Q_OBJECT

 public:
  static constexpr int kMaxTextLength = 4096;

  explicit AppLogMonitorWidget(QWidget* parent = nullptr);

  void insertText(QString text);
  QString text() const { return log_text_->toPlainText(); }

 private:
  QPlainTextEdit* log_text_;
};

}  // namespace cantiva
