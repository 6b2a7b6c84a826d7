#pragma once

#include <QLineEdit>
#include <QString>

namespace cantiva {

// The inline editor a work-list row lays over its name while the user renames the work. It
// keeps a text for its owner: the old name while editing and after Escape, the edited text
// once the owner hides it with HideAndClearText().
class RenameLineEdit : public QLineEdit {
  Q_OBJECT

 public:
  static const QString kRecentNameStyle;

  explicit RenameLineEdit(QWidget* parent = nullptr);

  // Keeps |text|, shows it selected and takes the focus.
  void ShowText(const QString& text);
  // Keeps the edited text, hides and empties the editor.
  void HideAndClearText();
  const QString& GetEditedText() const { return kept_text_; }

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  QString kept_text_;
};

}  // namespace cantiva
