#pragma once

#include <QList>
#include <QString>

namespace cantiva {

// Cuts typed lyrics into one token per note: a Chinese character, a run of Latin letters (in
// lower case), a digit or a "-" (a held note) each. Line breaks are dropped first, so a word
// broken over two lines stays whole; every other character separates tokens and is dropped.
QList<QString> TokeniseLyrics(QString text);

// The reading of a one-character token: the digit's Chinese name ("yi" for 1), or empty.
QString DigitReading(const QString& token);
// Whether the token is one Chinese character.
bool IsChineseCharacter(const QString& token);

// The token of a held note.
inline constexpr char16_t kHeldNote[] = u"-";

}  // namespace cantiva
