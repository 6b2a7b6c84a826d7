#include "ai/engine/lyric_phone_table.h"

#include <string_view>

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

size_t LyricPhoneTable::TextHash::operator()(const QString& text) const noexcept {
  const QStringView units(text);
  return std::hash<std::u16string_view>{}(std::u16string_view(units.utf16(), units.size()));
}

QList<int32_t> LyricPhoneTable::PhoneIds(const QString& text) {
  auto known = phone_ids_.find(text);
  if (known == phone_ids_.end()) known = phone_ids_.emplace(text, LookUpPhoneIds(text)).first;
  return known->second;
}

QByteArray LyricPhoneTable::Utf8(const QString& text) {
  auto known = utf8_.find(text);
  if (known == utf8_.end()) known = utf8_.emplace(text, text.toUtf8()).first;
  return known->second;
}

}  // namespace cantiva
