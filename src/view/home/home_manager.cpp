#include "view/home/home_manager.h"

#include <QMessageBox>

#include "models/hub/model_provider.h"
#include "models/local/setting_keys.h"
#include "models/module/home_module_service.h"
#include "models/telemetry/sensor_center.h"
#include "view/common/contract/program_exit.h"
#include "view/edit/audio/audio_bridge.h"
#include "view/home/home_widget.h"

namespace cantiva {

HomeManager::HomeManager(QObject* parent)
    : ModuleManagerInterface(parent),
      engine_starter_([] { return AudioBridge::instance()->CreateAudioSdk(); }) {
  connect(HomeModuleService::instance(), &HomeModuleService::SnShowHomePageByHomeService, this,
          &HomeManager::SlShowHomePage);
}

void HomeManager::SetModuleWidget(QWidget* widget) {
  home_widget_ = qobject_cast<HomeWidget*>(widget);
  if (home_widget_ == nullptr) return;
  home_widget_->InitView();
  // The start-up work runs once the event loop turns: restoring the sign-in may wait on the
  // secure credential store in a nested event loop, which must not run before the
  // application's own loop has started.
  QMetaObject::invokeMethod(home_widget_, &HomeWidget::InitData, Qt::QueuedConnection);
}

void HomeManager::SlShowHomePage() {
  if (engine_starter_()) {
    if (home_widget_ != nullptr) home_widget_->show();
    // The launch event reads the first-start flag before it is cleared.
    SensorCenter::instance()->SendLaunchEvent(true, QString(), false);
    ModelProvider::instance()->LocalReqPutData(settings::kGroupAppSetting,
                                               settings::kAppSettingIsFirstStart, false);
    return;
  }
  QMessageBox box(QMessageBox::Warning, QString::fromUtf8("错误信息"),
                  QString::fromUtf8("AudioSDK加载失败！请检查是否接入音频输出设备"),
                  QMessageBox::Ok);
  box.exec();
  ProgramExit::ExitWithError(false, "Init audio sdk failed.");
}

}  // namespace cantiva
