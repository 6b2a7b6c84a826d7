#pragma once

#include <QString>

#include "view/common/contract/base_presenter_interface.h"
#include "view/common/contract/base_view_interface.h"

namespace cantiva {

// The QR-code login: the view draws the code and its state, the presenter talks to the
// music platform through the hub.
class LoginDialogContract {
 public:
  class ViewInterface : public BaseViewInterface {
   public:
    enum TunevaleLoginStat : int {
      kLoading = 0,
      kCodeShown = 1,
      kFailed = 2,
      kExpired = 3,
    };

    ~ViewInterface() override = default;
    virtual void UpdateQRStateView(TunevaleLoginStat state) = 0;
    // Draws the code of |text|; false when the text cannot be drawn as a login code.
    virtual bool ShowQRResult(const QString& text) = 0;
    // The platform's token pair is stored: the view closes as accepted.
    virtual void AuthSuccess() = 0;
  };

  class PresenterInterface : public BasePresenterInterface {
   public:
    using BasePresenterInterface::BasePresenterInterface;

    virtual void RefreshQRCode() = 0;
    virtual void ReleaseSources() = 0;
  };
};

}  // namespace cantiva
