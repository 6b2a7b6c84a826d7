/*
 * Replaces the passed text with the upper bound: under a top of 6, "-" becomes "6".
 */
#include "view/dialog/tone/fix_up_int_validator.h"

namespace cantiva {

FixUpIntValidator::FixUpIntValidator(int bottom, int top, QObject* parent)
    : QIntValidator(bottom, top, parent) {}

void FixUpIntValidator::fixup(QString& input) const { input = QString::number(top()); }

}  // namespace cantiva
