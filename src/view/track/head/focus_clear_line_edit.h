#pragma once

#include <QLineEdit>
#include <QString>

namespace cantiva {

// A small line edit for typing an exact value. Every way of leaving it commits its text
// (Return or Enter, a press anywhere else, another window); no key cancels.
class FocusClearLineEdit : public QLineEdit {
  Q_OBJECT

 public:
  explicit FocusClearLineEdit(QWidget* parent);

 signals:
  void CommitValue(const QString& text);

 protected:
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
};

}  // namespace cantiva
