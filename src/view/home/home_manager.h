#pragma once

#include <QObject>
#include <QWidget>
#include <functional>

#include "view/common/contract/base_presenter_interface.h"

namespace cantiva {

class HomeWidget;

// The module manager of the home page: creates the audio engine and shows the home window,
// or tells the user the engine failed and ends the program.
class HomeManager : public ModuleManagerInterface {
  Q_OBJECT

 public:
  // Creates and starts the audio engine; true on success.
  using EngineStarter = std::function<bool()>;

  explicit HomeManager(QObject* parent = nullptr);

  // Keeps |widget| (a HomeWidget) as the home window and calls its InitView, then, once the
  // event loop runs, its InitData.
  void SetModuleWidget(QWidget* widget) override;
  // Replaces the engine starter (by default AudioBridge::CreateAudioSdk).
  void SetEngineStarter(EngineStarter starter) { engine_starter_ = std::move(starter); }

 public slots:
  void SlShowHomePage();

 private:
  HomeWidget* home_widget_ = nullptr;
  EngineStarter engine_starter_;
};

}  // namespace cantiva
