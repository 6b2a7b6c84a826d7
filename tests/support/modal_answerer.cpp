#include "modal_answerer.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QMessageBox>

namespace cantiva::test {

namespace {

constexpr int kPollMs = 20;

}  // namespace

ModalAnswerer::ModalAnswerer(QDialogButtonBox::ButtonRole answer) : answer_(answer) {
  connect(&timer_, &QTimer::timeout, this, &ModalAnswerer::AnswerActiveModal);
  timer_.start(kPollMs);
}

void ModalAnswerer::AnswerActiveModal() {
  QWidget* modal = QApplication::activeModalWidget();
  if (modal == nullptr || !modal->isVisible()) return;
  if (auto* box = qobject_cast<QMessageBox*>(modal)) {
    seen_.append({box->windowTitle(), box->text()});
    for (QAbstractButton* button : box->buttons()) {
      if (box->buttonRole(button) == static_cast<QMessageBox::ButtonRole>(answer_)) {
        button->click();
        return;
      }
    }
    box->reject();
    return;
  }
  if (auto* dialog = qobject_cast<QDialog*>(modal)) {
    seen_.append({dialog->windowTitle(), QString()});
    if (answer_ == QDialogButtonBox::AcceptRole) {
      dialog->accept();
    } else {
      dialog->reject();
    }
  }
}

}  // namespace cantiva::test
