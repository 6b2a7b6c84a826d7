#pragma once

#include <QByteArray>
#include <QHash>
#include <QMutex>
#include <QtGlobal>

namespace Brisk {

// Collects the Qt messages that a thread logs while it is inside a call of the plain function
// interface, so that each call hands back only its own diagnostics. Messages of threads that
// are not inside a call go on to the handler that was in force before, so nothing piles up.
class MessageHandler {
 public:
  // The installed instance; null while none is installed. Installing and removing are not
  // synchronised: a host with several threads installs before its first concurrent call.
  static MessageHandler* global;

  static void install();    // does nothing when already installed
  static void uninstall();  // does nothing when nothing is installed
  static void Handler(QtMsgType type, const QMessageLogContext& context, const QString& text);

  // Starts capturing the calling thread's messages (installing the handler if needed).
  static void beginCapture();
  // Stops capturing for the calling thread and returns what it logged meanwhile.
  static QByteArray endCapture();

 private:
  explicit MessageHandler(QtMessageHandler previous) : previousHandler(previous) {}

  QHash<Qt::HANDLE, QByteArray> captured;
  QMutex mutex;
  QtMessageHandler previousHandler;
};

}  // namespace Brisk
