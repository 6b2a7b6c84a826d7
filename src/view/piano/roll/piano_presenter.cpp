/*
 * Subscribes to the shared PianoModuleService and hands each signal's arguments unchanged to the
 * view given at construction. Nothing is forwarded until InitSn has run.
 */
#include "view/piano/roll/piano_presenter.h"

#include "models/module/piano_module_service.h"

namespace cantiva {

PianoPresenter::PianoPresenter(PianoContract::ViewInterface* view, QObject* parent)
    : PianoContract::PresenterInterface(parent), view_(view) {}

void PianoPresenter::InitSn() {
  // Call this once: lambda connections are not deduplicated, so a second call would make every
  // request reach the view twice. Passing this as the context ends the connections with the
  // presenter, but the view pointer is used unchecked and must stay valid until then.
  PianoModuleService* bus = PianoModuleService::instance();
  connect(bus, &PianoModuleService::SetScrollBarBottomMargin, this,
          [this](int margin) { view_->SetScrollBarBottomMargin(margin); });
  connect(bus, &PianoModuleService::SwitchPattern, this,
          [this](const std::shared_ptr<const SingTrack>& track,
                 const std::shared_ptr<const SingPattern>& pattern) {
            view_->SwitchPattern(track, pattern);
          });
  connect(
      bus, &PianoModuleService::UpdatePattern, this,
      [this](const std::shared_ptr<const SingPattern>& pattern) { view_->UpdatePattern(pattern); });
  connect(bus, &PianoModuleService::ExpandWorksDurationWhenNeed, this,
          [this] { view_->ExpandWorksDurationWhenNeed(); });
  connect(bus, &PianoModuleService::JumpPatternViewPort, this,
          [this](int tick, double pitch) { view_->JumpPatternViewPort(tick, pitch); });
  connect(bus, &PianoModuleService::TrackSoloChanged, this,
          [this](const std::shared_ptr<const Track>& track) { view_->TrackSoloChanged(track); });
}

}  // namespace cantiva
