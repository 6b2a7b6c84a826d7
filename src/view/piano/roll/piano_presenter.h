#pragma once

#include "view/piano/roll/piano_contract.h"

namespace cantiva {

// Connects the piano bus to the piano-roll page: each request reaches the view operation of
// the same name.
class PianoPresenter : public PianoContract::PresenterInterface {
  Q_OBJECT

 public:
  // The view is not owned; the parent (the page) owns the presenter.
  PianoPresenter(PianoContract::ViewInterface* view, QObject* parent);

  void LoadData() override {}
  void InitSn() override;

 private:
  PianoContract::ViewInterface* view_;
};

}  // namespace cantiva
