/*
 * Routes Qt's process-wide messages to the live instance, locking its list because they can arrive
 * from several threads.
 */
#include "captured_messages.h"

#include <QMutexLocker>

namespace brisk_test {
namespace {

CapturedMessages* active = nullptr;

}  // namespace

CapturedMessages::CapturedMessages() {
  // Set before installing, so the handler's first message already finds its target.
  active = this;
  previous_ = qInstallMessageHandler(&CapturedMessages::handle);
}

CapturedMessages::~CapturedMessages() {
  qInstallMessageHandler(previous_);
  active = nullptr;
}

QStringList CapturedMessages::messages() const {
  QMutexLocker lock(&mutex_);
  return messages_;
}

void CapturedMessages::handle(QtMsgType, const QMessageLogContext&, const QString& text) {
  if (active == nullptr) return;
  QMutexLocker lock(&active->mutex_);
  active->messages_.append(text);
}

}  // namespace brisk_test
