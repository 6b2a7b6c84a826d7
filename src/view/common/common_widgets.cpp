/*
 * Tears down the shared widgets one after another, each through the single-instance holder that
 * its users get it from.
 */
#include "view/common/common_widgets.h"

#include "util/single_instance.h"
#include "view/common/loading/cv_loading.h"
#include "view/common/toast/cv_toast.h"
#include "view/common/tool_strip/menu_edit_obj.h"

namespace cantiva {

void DestroyCommonWidgets() {
  SingleInstance<CvToast>::Destroy();
  SingleInstance<CvLoading>::Destroy();
  SingleInstance<MenuEditObj>::Destroy();
}

}  // namespace cantiva
