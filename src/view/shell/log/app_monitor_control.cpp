/*
 * Passes messages to a log window through a signal that the object connects to itself. The
 * connection type is automatic, so a message sent on another thread is queued to this object's
 * thread, where the window may be touched.
 */
#include "view/shell/log/app_monitor_control.h"

#include "util/single_instance.h"

namespace cantiva {

AppMonitorControl* AppMonitorControl::instance() {
  return SingleInstance<AppMonitorControl>::Get();
}

AppMonitorControl::AppMonitorControl() {
  // Queued delivery copies the arguments through the meta-type system, which needs the enum
  // registered.
  qRegisterMetaType<MONITOR_TYPE>("MONITOR_TYPE");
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

AppLogMonitorWidget* AppMonitorControl::window(MONITOR_TYPE type) {
  if (type != AI_RENDER) return nullptr;
  // A reference to the map entry, so the assignment below also stores the new window.
  AppLogMonitorWidget*& window = windows_[type];
  if (window == nullptr) window = new AppLogMonitorWidget(nullptr);
  return window;
}

void AppMonitorControl::showOrHideMonitorWidget(const MONITOR_TYPE& type, bool show) {
  AppLogMonitorWidget* shown = window(type);
  if (shown == nullptr) return;
  // Set for hiding as well and not reset, so a hidden window goes on collecting messages.
  forwarding_.store(true, std::memory_order_release);
  shown->setVisible(show);
}

void AppMonitorControl::receiveWidgetMsg(const MONITOR_TYPE& type, QString msg) {
  if (AppLogMonitorWidget* shown = window(type)) shown->insertText(msg);
}

}  // namespace cantiva
