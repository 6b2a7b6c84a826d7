/*
 * Gives views default feedback by forwarding to the shared toast and spinner; a view that
 * overrides these methods replaces that behaviour for itself.
 */
#include "view/common/contract/base_view_interface.h"

#include "view/common/loading/cv_loading.h"
#include "view/common/toast/cv_toast.h"

namespace cantiva {

void BaseViewInterface::showTips(const QString& text, ToastMsg::TOAST_LEVEL level) {
  CvToast::instance()->showTips(level, text);
}

void BaseViewInterface::ShowLoading() { CvLoading::instance()->ShowLoading(); }

void BaseViewInterface::HideLoading() { CvLoading::instance()->HideLoading(); }

}  // namespace cantiva
