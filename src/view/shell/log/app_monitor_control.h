#pragma once

#include <QMap>
#include <QObject>
#include <QString>
#include <atomic>
#include <string>

#include "view/shell/log/app_log_monitor_widget.h"

namespace cantiva {

// Routes monitor messages from any thread to one log window per monitor type. Messages
// are dropped until a window has been shown or hidden once. Lives on the user-interface
// thread and owns its windows, each made when it is first asked for: nobody needs them at
// start-up.
class AppMonitorControl : public QObject {
  Q_OBJECT

 public:
  enum MONITOR_TYPE : int32_t { AI_RENDER = 0 };

  static AppMonitorControl* instance();

  AppMonitorControl();
  ~AppMonitorControl() override;

  // Any thread.
  void sendAIRenderOnceMsg(QString msg);
  void sendAIRenderOnceMsg(std::string msg);
  void showOrHideMonitorWidget(const MONITOR_TYPE& type, bool show);

  // The window of `type`, made on the first call; null for a type that has none.
  AppLogMonitorWidget* window(MONITOR_TYPE type);

 signals:
  void notifyWidgetMsg(const MONITOR_TYPE& type, QString msg);

 public slots:
  void receiveWidgetMsg(const MONITOR_TYPE& type, QString msg);

 private:
  QMap<MONITOR_TYPE, AppLogMonitorWidget*> windows_;
  // Read on any thread that sends, written on the user-interface thread.
  std::atomic<bool> forwarding_{false};
};

}  // namespace cantiva
