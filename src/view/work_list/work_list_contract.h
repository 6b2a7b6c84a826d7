/*
 * Ties the work-list panel to the shared view and presenter bases, with a presenter whose two
 * hooks do nothing.
 */
#pragma once

#include "view/common/contract/base_presenter_interface.h"
#include "view/common/contract/base_view_interface.h"

namespace cantiva {

// The work-list panel adds no operations to the base contract.
class WorkListContract {
 public:
  class ViewInterface : public BaseViewInterface {};
  class PresenterInterface : public BasePresenterInterface {
   public:
    using BasePresenterInterface::BasePresenterInterface;
  };
};

class WorkListPresenter : public WorkListContract::PresenterInterface {
  Q_OBJECT

 public:
  // No parent goes to the base, so the creator must delete the presenter; view is kept as a plain
  // pointer and not owned.
  explicit WorkListPresenter(WorkListContract::ViewInterface* view) : view_(view) {}

  void InitSn() override {}
  void LoadData() override {}

 private:
  WorkListContract::ViewInterface* view_;
};

}  // namespace cantiva
