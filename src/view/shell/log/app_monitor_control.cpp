#include "view/shell/log/app_monitor_control.h"

#include "util/single_instance.h"

namespace cantiva {

AppMonitorControl* AppMonitorControl::instance() {
  return SingleInstance<AppMonitorControl>::Get();
}

AppMonitorControl::AppMonitorControl() {
  qRegisterMetaType<MONITOR_TYPE>("MONITOR_TYPE");
  windows_.insert(AI_RENDER, new AppLogMonitorWidget(nullptr));
  connect(this, &AppMonitorControl::notifyWidgetMsg, this, &AppMonitorControl::receiveWidgetMsg);
}

AppMonitorControl::~AppMonitorControl() {
  qDeleteAll(windows_);
  windows_.clear();
}

void AppMonitorControl::sendAIRenderOnceMsg(QString msg) {
  if (forwarding_.load(std::memory_order_acquire)) emit notifyWidgetMsg(AI_RENDER, msg);
}

void AppMonitorControl::sendAIRenderOnceMsg(std::string msg) {
  sendAIRenderOnceMsg(QString::fromStdString(msg));
}

void AppMonitorControl::showOrHideMonitorWidget(const MONITOR_TYPE& type, bool show) {
  AppLogMonitorWidget* window = windows_.value(type);
  if (window == nullptr) return;
  forwarding_.store(true, std::memory_order_release);
  window->setVisible(show);
}

void AppMonitorControl::receiveWidgetMsg(const MONITOR_TYPE& type, QString msg) {
  if (AppLogMonitorWidget* window = windows_.value(type)) window->insertText(msg);
}

}  // namespace cantiva
