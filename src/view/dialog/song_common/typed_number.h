#pragma once

#include <QString>

namespace cantiva {

// What the song dialogs make of an entry's text: the number it spells in the notation the
// entries' validators accept (digits, one decimal point, a leading sign), or 0 when it spells
// none (empty, unfinished, or beyond the type's range).
double TypedDouble(const QString& text);
int TypedInt(const QString& text);

}  // namespace cantiva
