/*
 * Puts a handler in front of Qt's process-wide message handler and takes it out again. The
 * installed flag makes a second install, or a restore without an install, do nothing. The replaced
 * handler is kept both to write the output and to be put back later.
 */
#include "view/shell/log/message_routing.h"

#include <QDebug>
#include <QLoggingCategory>
#include <QString>
#include <QtGlobal>
#include <atomic>
#include <cstdio>

#include "models/module/tools_module_service.h"
#include "view/common/log/shell_log.h"

namespace cantiva {

namespace {

std::atomic<QtMessageHandler> replaced_handler{nullptr};
std::atomic<bool> installed{false};

// Fatal and unknown types are written as information.
QtMsgType MappedType(QtMsgType type) {
  switch (type) {
    case QtDebugMsg:
    case QtWarningMsg:
    case QtCriticalMsg:
    case QtInfoMsg:
      return type;
    default:
      return QtInfoMsg;
  }
}

// Rendering messages are forwarded before the level check, so they reach the tools bus even while
// the default category is off.
void RouteMessage(QtMsgType type, const QMessageLogContext& context, const QString& text) {
  if (text.contains(kLogCatRendering))
    emit ToolsModuleService::instance()->SnSendRenderingLog(text);
  const QtMsgType mapped = MappedType(type);
  if (!QLoggingCategory::defaultCategory()->isEnabled(mapped)) return;
  QString quoted;
  // Streaming a QString into QDebug adds quotation marks and escapes, so a line break in the text
  // stays on one output line.
  QDebug(&quoted).nospace() << text;
  // Written through the replaced handler, never through qDebug(), which would come back here.
  if (QtMessageHandler handler = replaced_handler.load()) {
    handler(mapped, context, quoted);
  } else {
    // Install stores the old handler after the switch and restore clears it before, so a message
    // in between finds none.
    std::fprintf(stderr, "%s\n", qPrintable(quoted));
  }
}

}  // namespace

void InstallMessageRouting() {
  if (installed.exchange(true)) return;
  if (qEnvironmentVariable(kDebugLogVariable) != QLatin1String("1")) {
    QLoggingCategory* category = QLoggingCategory::defaultCategory();
    for (QtMsgType type : {QtDebugMsg, QtWarningMsg, QtCriticalMsg, QtInfoMsg}) {
      category->setEnabled(type, false);
    }
  }
  replaced_handler.store(qInstallMessageHandler(RouteMessage));
}

void RestoreMessageRouting() {
  if (!installed.exchange(false)) return;
  qInstallMessageHandler(replaced_handler.exchange(nullptr));
  // All four levels are switched on, whatever their state before the install.
  QLoggingCategory* category = QLoggingCategory::defaultCategory();
  for (QtMsgType type : {QtDebugMsg, QtWarningMsg, QtCriticalMsg, QtInfoMsg}) {
    category->setEnabled(type, true);
  }
}

}  // namespace cantiva
