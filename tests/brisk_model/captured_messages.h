#pragma once

#include <QMutex>
#include <QString>
#include <QStringList>
#include <QtGlobal>

namespace brisk_test {

// Collects every Qt message of the process while alive, then restores the handler before it.
class CapturedMessages {
 public:
  CapturedMessages();
  ~CapturedMessages();
  CapturedMessages(const CapturedMessages&) = delete;
  CapturedMessages& operator=(const CapturedMessages&) = delete;

  QStringList messages() const;

 private:
  static void handle(QtMsgType type, const QMessageLogContext& context, const QString& text);

  QtMessageHandler previous_;
  mutable QMutex mutex_;
  QStringList messages_;
};

}  // namespace brisk_test
