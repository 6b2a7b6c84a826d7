#pragma once

#include <QString>

#include "view/common/toast/toast_msg.h"

namespace cantiva {

// Base of every view interface. The creator of a view calls InitView() and then
// InitData(); InitData() asks the presenter for what the view shows.
class BaseViewInterface {
 public:
  virtual ~BaseViewInterface() = default;

  virtual void InitView() = 0;
  virtual void InitData() = 0;
  // The process-wide toast, the modal spinner.
  virtual void showTips(const QString& text, ToastMsg::TOAST_LEVEL level);
  virtual void ShowLoading();
  virtual void HideLoading();
};

}  // namespace cantiva
