/*
 * Puts one handler in front of Qt's current message handler and sorts messages by the thread that
 * logged them. beginCapture adds an entry for the calling thread, Handler appends to it, and
 * endCapture takes it out again, with the mutex guarding the table they share.
 */
#include "message_handler.h"

#include <QMutexLocker>
#include <QThread>

namespace Brisk {

MessageHandler* MessageHandler::global = nullptr;

void MessageHandler::install() {
  if (global != nullptr) return;
  global = new MessageHandler(nullptr);
  global->previousHandler = qInstallMessageHandler(&MessageHandler::Handler);
}

void MessageHandler::uninstall() {
  if (global == nullptr) return;
  // Qt gets the earlier handler back before the instance is deleted, so that new messages no
  // longer arrive here.
  qInstallMessageHandler(global->previousHandler);
  delete global;
  global = nullptr;
}

void MessageHandler::Handler(QtMsgType type, const QMessageLogContext& context,
                             const QString& text) {
  MessageHandler* self = global;
  if (self == nullptr) return;
  {
    QMutexLocker lock(&self->mutex);
    auto entry = self->captured.find(QThread::currentThreadId());
    if (entry != self->captured.end()) {
      entry->append(text.toUtf8());
      return;
    }
  }
  // Outside the lock: the previous handler may log in turn.
  if (self->previousHandler != nullptr) self->previousHandler(type, context, text);
}

void MessageHandler::beginCapture() {
  install();
  QMutexLocker lock(&global->mutex);
  global->captured.insert(QThread::currentThreadId(), QByteArray());
}

QByteArray MessageHandler::endCapture() {
  if (global == nullptr) return {};
  QMutexLocker lock(&global->mutex);
  return global->captured.take(QThread::currentThreadId());
}

}  // namespace Brisk
