/*
 * Cuts lyrics into tokens in a single pass and classifies one-character tokens. Latin letters
 * gather in a buffer that a character of another kind flushes, and the end of the text flushes it
 * once more so that a closing word is kept.
 */
#include "view/piano/roll/lyric_tokens.h"

#include <array>

namespace cantiva {

namespace {

// Characters outside this range, surrogate pairs among them, count as separators.
constexpr char16_t kFirstChineseCharacter = 0x4E00;
constexpr char16_t kLastChineseCharacter = 0x9FA5;
constexpr std::array<const char*, 10> kDigitReadings = {"ling", "yi",  "er", "san", "si",
                                                        "wu",   "liu", "qi", "ba",  "jiu"};

bool IsChinese(QChar c) {
  return c.unicode() >= kFirstChineseCharacter && c.unicode() <= kLastChineseCharacter;
}

bool IsDigit(QChar c) { return c >= u'0' && c <= u'9'; }

bool IsLatin(QChar c) { return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'); }

}  // namespace

QList<QString> TokeniseLyrics(QString text) {
  text.remove(u'\n');
  QList<QString> tokens;
  QString letters;
  const auto flush = [&] {
    if (letters.isEmpty()) return;
    tokens.append(letters);
    letters.clear();
  };
  for (const QChar c : std::as_const(text)) {
    // "Ab你3-" gives "ab", "你", "3" and "-".
    if (c == kHeldNote[0] || IsChinese(c) || IsDigit(c)) {
      flush();
      tokens.append(QString(c));
    } else if (IsLatin(c)) {
      letters.append(c.toLower());
    } else {
      flush();
    }
  }
  flush();
  return tokens;
}

QString DigitReading(const QString& token) {
  // Only '0' to '9' pass, which keeps the table index within 0 to 9: "7" reads entry 7, "qi".
  if (token.size() != 1 || !IsDigit(token.front())) return {};
  return QString::fromLatin1(kDigitReadings[token.front().unicode() - u'0']);
}

bool IsChineseCharacter(const QString& token) {
  return token.size() == 1 && IsChinese(token.front());
}

}  // namespace cantiva
