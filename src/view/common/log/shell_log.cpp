/*
 * Builds the prefix text, casting Qt's opaque thread handle to an integer so that it can be
 * printed in base 16.
 */
#include "view/common/log/shell_log.h"

#include <QThread>

namespace cantiva {

QString ShellLogPrefix(const char* category, const char* function, int line) {
  const auto handle = reinterpret_cast<quintptr>(QThread::currentThreadId());
  return QStringLiteral("[%1][%2:%3][ThreadId:0x%4]")
      .arg(category, function)
      .arg(line)
      .arg(handle, 0, 16);
}

}  // namespace cantiva
