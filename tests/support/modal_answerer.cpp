/*
 * Answers modal dialogs from a repeating timer, which keeps firing inside the nested event loop of
 * a blocking exec(). Each tick looks up the active modal widget and hands it to one of two modes:
 * a fixed button role, or a queue of scripted answers used in order.
 */
#include "modal_answerer.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QMessageBox>
#include <QTest>

namespace cantiva::test {

namespace {

constexpr int kPollMs = 20;

ModalAnswerer::Seen SeenOf(QWidget* modal) {
  auto* box = qobject_cast<QMessageBox*>(modal);
  return {modal->windowTitle(), box != nullptr ? box->text() : QString()};
}

QAbstractButton* FindButton(QWidget* modal, const QString& name) {
  for (QAbstractButton* button : modal->findChildren<QAbstractButton*>()) {
    // Hidden buttons are passed over, since a user could not click them.
    if (button->isVisible() && (button->objectName() == name || button->text() == name)) {
      return button;
    }
  }
  return nullptr;
}

void Reject(QWidget* modal) {
  if (auto* dialog = qobject_cast<QDialog*>(modal)) dialog->reject();
}

}  // namespace

ModalAnswerer::ModalAnswerer(QDialogButtonBox::ButtonRole answer) : role_(answer) {
  connect(&timer_, &QTimer::timeout, this, &ModalAnswerer::AnswerActiveModal);
  timer_.start(kPollMs);
}

ModalAnswerer::ModalAnswerer(QList<Answer> answers) : answers_(std::move(answers)) {
  connect(&timer_, &QTimer::timeout, this, &ModalAnswerer::AnswerActiveModal);
  timer_.start(kPollMs);
}

void ModalAnswerer::AnswerActiveModal() {
  QWidget* modal = QApplication::activeModalWidget();
  if (modal == nullptr || !modal->isVisible()) return;
  if (role_.has_value()) {
    AnswerByRole(modal);
  } else if (modal != last_answered_) {
    AnswerFromQueue(modal);
  }
}

void ModalAnswerer::AnswerByRole(QWidget* modal) {
  // This mode keeps no note of answered dialogs, so one that stays open is recorded again on each
  // tick.
  seen_.append(SeenOf(modal));
  if (auto* box = qobject_cast<QMessageBox*>(modal)) {
    for (QAbstractButton* button : box->buttons()) {
      // The two ButtonRole enums use the same numeric values, which makes this cast valid.
      if (box->buttonRole(button) == static_cast<QMessageBox::ButtonRole>(*role_)) {
        button->click();
        return;
      }
    }
    box->reject();
    return;
  }
  if (auto* dialog = qobject_cast<QDialog*>(modal)) {
    if (*role_ == QDialogButtonBox::AcceptRole) {
      dialog->accept();
    } else {
      dialog->reject();
    }
  }
}

void ModalAnswerer::AnswerFromQueue(QWidget* modal) {
  seen_.append(SeenOf(modal));
  last_answered_ = modal;
  if (answers_.isEmpty()) {
    unanswered_.append(seen_.last());
    Reject(modal);
    return;
  }
  // Taken off before the step runs, so a second dialog opened by the step gets the next answer.
  const Answer answer = answers_.takeFirst();
  if (answer.step) {
    // The step may let events run; this dialog is already noted as answered, so the timer
    // firing meanwhile leaves it alone.
    const QPointer<QWidget> guard(modal);
    answer.step(modal);
    // The step may have closed the dialog or opened another over it; this answer is then used up
    // without a press.
    if (guard.isNull() || guard != QApplication::activeModalWidget() || !guard->isVisible()) {
      return;
    }
  }
  if (answer.button.isEmpty()) {
    QTest::keyClick(modal, Qt::Key_Escape);
    return;
  }
  QAbstractButton* button = FindButton(modal, answer.button);
  if (button == nullptr) {
    unanswered_.append(seen_.last());
    Reject(modal);
    return;
  }
  QTest::mouseClick(button, Qt::LeftButton);
}

}  // namespace cantiva::test
