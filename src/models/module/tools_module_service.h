#pragma once

#include <QObject>
#include <QString>

namespace cantiva {

// The signal bus of the tools module.
class ToolsModuleService : public QObject {
  Q_OBJECT

 public:
  static ToolsModuleService* instance();

 signals:
  // A log message of the rendering category, the whole text; emitted on the thread that
  // logged it.
  void SnSendRenderingLog(const QString& message);
};

}  // namespace cantiva
