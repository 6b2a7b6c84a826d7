/*
 * Turns a property name into its backing field's: Count gives <Count>k__BackingField.
 */
#include "brisk/helper.h"

namespace Brisk::Helper {

QString toBackingField(const QString& name) {
  return QStringLiteral("<%1>k__BackingField").arg(name);
}

}  // namespace Brisk::Helper
