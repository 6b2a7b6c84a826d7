#include "ai/engine/lyric_phone_table.h"

#include "util/pinyin/pinyin.h"

namespace cantiva {

namespace {

bool StartsWithAsciiLetter(const QString& text) {
  if (text.isEmpty()) return false;
  const QChar first = text.front();
  return (first >= u'A' && first <= u'Z') || (first >= u'a' && first <= u'z');
}

QList<int32_t> LookUpPhoneIds(const QString& text) {
  auto phones = StartsWithAsciiLetter(text) ? Pinyin::Pinyin2ID(text) : Pinyin::Hanzi2ID(text);
  if (phones[0] == 0) phones = Pinyin::Pinyin2ID(QStringLiteral("la"));
  return QList<int32_t>(phones.begin(), phones.end());
}

}  // namespace

QList<int32_t> LyricPhoneTable::PhoneIds(const QString& text) {
  auto known = phone_ids_.constFind(text);
  if (known == phone_ids_.cend()) known = phone_ids_.insert(text, LookUpPhoneIds(text));
  return *known;
}

QByteArray LyricPhoneTable::Utf8(const QString& text) {
  auto known = utf8_.constFind(text);
  if (known == utf8_.cend()) known = utf8_.insert(text, text.toUtf8());
  return *known;
}

}  // namespace cantiva
