#pragma once

#include <QString>

#include "self_update/self_update.h"

namespace self_update {

// Empty when the install folder exists and the bundle is a folder inside the update folder
// (not a link, no step outside it); else what is wrong.
QString CheckRequest(const InstallRequest& request);

}  // namespace self_update
