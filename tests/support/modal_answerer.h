#pragma once

#include <QDialogButtonBox>
#include <QList>
#include <QObject>
#include <QString>
#include <QTimer>

namespace cantiva::test {

// Answers the modal boxes and dialogs that code under test opens: while alive, it polls
// for the active modal widget, notes its window title and text, and presses the button with
// the given role (a box without one is rejected). Lives on the user-interface thread.
class ModalAnswerer : public QObject {
  Q_OBJECT

 public:
  struct Seen {
    QString title;
    QString text;
  };

  explicit ModalAnswerer(QDialogButtonBox::ButtonRole answer = QDialogButtonBox::AcceptRole);

  const QList<Seen>& seen() const { return seen_; }

 private:
  void AnswerActiveModal();

  QDialogButtonBox::ButtonRole answer_;
  QTimer timer_;
  QList<Seen> seen_;
};

}  // namespace cantiva::test
