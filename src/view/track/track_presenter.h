#pragma once

#include "view/track/track_contract.h"

namespace cantiva {

// Connects the works centre and the track module bus to the track page: an opened work
// rebuilds the page, the menus' track requests create tracks, the piano roll's requests reach
// the selection and the solo state.
class TrackPresenter : public TrackContract::PresenterInterface {
  Q_OBJECT

 public:
  // The parent is not used: the page keeps the presenter for its own lifetime.
  TrackPresenter(TrackContract::ViewInterface* view, QObject* parent);

  void InitSn() override;
  void LoadData() override {}

 private:
  TrackContract::ViewInterface* view_;
};

}  // namespace cantiva
