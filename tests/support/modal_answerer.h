#pragma once

#include <QDialogButtonBox>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <functional>
#include <optional>
#include <utility>

class QWidget;

namespace cantiva::test {

// Answers the modal boxes and dialogs that code under test opens: while alive, it polls
// for the active modal widget and notes its window title and text. Lives on the
// user-interface thread.
//
// Built with a button role, it presses the button with that role of every message box (a box
// without one is rejected) and accepts or rejects any other dialog. Built with a queue of
// answers, it answers each new modal dialog with the next one the way a user would: a mouse
// click on the named button (object name or visible text) or the Escape key; a dialog that
// comes when the queue is empty, or lacks the named button, is noted in unanswered() and
// rejected so that the test cannot hang. An answer may carry a scripted step that runs once
// on the dialog as it shows, before the button is pressed (type into an entry, pick a menu
// entry); the step may let events run.
class ModalAnswerer : public QObject {
  Q_OBJECT

 public:
  struct Seen {
    QString title;
    QString text;
  };

  using Step = std::function<void(QWidget* modal)>;
  struct Answer {
    // Empty: press Escape.
    QString button;
    Step step;
  };
  static Answer Press(const QString& button, Step step = {}) { return {button, std::move(step)}; }
  static Answer Escape(Step step = {}) { return {QString(), std::move(step)}; }

  explicit ModalAnswerer(QDialogButtonBox::ButtonRole answer = QDialogButtonBox::AcceptRole);
  explicit ModalAnswerer(QList<Answer> answers);

  const QList<Seen>& seen() const { return seen_; }
  // Dialogs met without a fitting answer.
  const QList<Seen>& unanswered() const { return unanswered_; }
  // Answers still queued.
  qsizetype pending() const { return answers_.size(); }

 private:
  void AnswerActiveModal();
  void AnswerByRole(QWidget* modal);
  void AnswerFromQueue(QWidget* modal);

  std::optional<QDialogButtonBox::ButtonRole> role_;
  QList<Answer> answers_;
  QPointer<QWidget> last_answered_;
  QTimer timer_;
  QList<Seen> seen_;
  QList<Seen> unanswered_;
};

}  // namespace cantiva::test
