#pragma once

#include <QUndoStack>

#include "view/common/contract/base_presenter_interface.h"
#include "view/common/contract/base_view_interface.h"

namespace cantiva {

// The history dock's view and presenter.
struct UndoContract {
  class ViewInterface : public BaseViewInterface {};

  class PresenterInterface : public BasePresenterInterface {
   public:
    using BasePresenterInterface::BasePresenterInterface;

    // The song's undo stack that the view lists.
    virtual QUndoStack* stack() const = 0;
  };
};

}  // namespace cantiva
