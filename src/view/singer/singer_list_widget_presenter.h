#pragma once

#include "view/singer/singer_list_contract.h"

namespace cantiva {

// Reads the catalogue for the dock and keeps the favourites in the settings store, in the
// order they were starred. Has no parent object: the view deletes it.
class SingerListWidgetPresenter : public SingerListContract::PresenterInterface {
  Q_OBJECT

 public:
  explicit SingerListWidgetPresenter(SingerListContract::ViewInterface* view);

  void LoadData() override;
  void InitSn() override;
  void CollectSinger(const QString& singer_id) override;

 private:
  SingerListContract::ViewInterface* view_;
};

}  // namespace cantiva
