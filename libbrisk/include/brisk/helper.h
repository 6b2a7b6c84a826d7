#pragma once

#include <QString>

#include "brisk/brisk_export.h"

namespace Brisk::Helper {

// The name of the hidden field behind an automatic property: "<Name>k__BackingField".
BRISK_EXPORT QString toBackingField(const QString& name);

}  // namespace Brisk::Helper
