#pragma once

#include <QDialog>

class QLabel;
class QPlainTextEdit;

namespace cantiva {

// Asks for a piece of text, several lines allowed: the caller sets a title, an initial text
// and a hint line and receives the text as typed through ConfirmContent, emitted once before
// the dialog is accepted by "确定". "取消" and Escape emit nothing. The text is not checked:
// emptiness, length and meaning are the caller's business. Deleted once closed.
class OpEditDialog : public QDialog {
  Q_OBJECT

 public:
  explicit OpEditDialog(QWidget* parent = nullptr);

  void setTitle(const QString& title);
  // Puts the text into the editor, selected, with the keyboard focus, so typing replaces it.
  void setContent(const QString& content);
  void setHint(const QString& hint);
  // Kept for callers that pass a limit; the editor enforces no maximum length.
  void setMaxLen(int max_len);

 signals:
  void ConfirmContent(const QString& text);

 public slots:
  void confirm();
  void cancel();

 private:
  QLabel* op_title_;
  QPlainTextEdit* content_line_edit_;
  QLabel* hint_label_;
};

}  // namespace cantiva
