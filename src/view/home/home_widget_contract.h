#pragma once

#include "view/common/contract/base_presenter_interface.h"
#include "view/common/contract/base_view_interface.h"

namespace cantiva {

// The home page's contract. This first cut adds no operations to the bases.
class HomeWidgetContract {
 public:
  class ViewInterface : public BaseViewInterface {};
  class PresenterInterface : public BasePresenterInterface {
   public:
    using BasePresenterInterface::BasePresenterInterface;
  };
};

class HomeWidgetPresenter : public HomeWidgetContract::PresenterInterface {
  Q_OBJECT

 public:
  explicit HomeWidgetPresenter(HomeWidgetContract::ViewInterface* view) : view_(view) {}

 private:
  HomeWidgetContract::ViewInterface* view_;
};

}  // namespace cantiva
