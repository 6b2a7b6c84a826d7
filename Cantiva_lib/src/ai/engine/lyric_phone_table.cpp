/*
 * Converts lyrics to phone ids and UTF-8 on first request and keeps the results per distinct text.
 * Both lookups go through ConversionsOf, which compares the text with the last entry before it
 * hashes, so asking twice in a row costs one comparison.
 */
#include "ai/engine/lyric_phone_table.h"

#include <string_view>

#include "util/pinyin/pinyin.h"

namespace cantiva {

namespace {

// 64-bit FNV-1a.
constexpr uint64_t kFnvOffsetBasis = 14695981039346656037ull;
constexpr uint64_t kFnvPrime = 1099511628211ull;

std::u16string_view UnitsOf(const QString& text) {
  const QStringView units(text);
  return std::u16string_view(units.utf16(), static_cast<size_t>(units.size()));
}

// Accented letters don't count: a text starting with "ü" is looked up as characters.
bool StartsWithAsciiLetter(const QString& text) {
  if (text.isEmpty()) return false;
  const QChar first = text.front();
  return (first >= u'A' && first <= u'Z') || (first >= u'a' && first <= u'z');
}

QList<int32_t> LookUpPhoneIds(const QString& text) {
  auto phones = StartsWithAsciiLetter(text) ? Pinyin::Pinyin2ID(text) : Pinyin::Hanzi2ID(text);
  // A first id of 0 means the text gave no phones.
  if (phones[0] == 0) phones = Pinyin::Pinyin2ID(QStringLiteral("la"));
  return QList<int32_t>(phones.begin(), phones.end());
}

}  // namespace

size_t LyricPhoneTable::TextHash::operator()(const QString& text) const noexcept {
  uint64_t hash = kFnvOffsetBasis;
  // Whole 16-bit units are folded in, so the values differ from a bytewise FNV-1a of the same
  // text.
  for (const char16_t unit : UnitsOf(text)) hash = (hash ^ unit) * kFnvPrime;
  return static_cast<size_t>(hash);
}

bool LyricPhoneTable::TextEqual::operator()(const QString& a, const QString& b) const noexcept {
  return UnitsOf(a) == UnitsOf(b);
}

LyricPhoneTable::Conversions& LyricPhoneTable::ConversionsOf(const QString& text) {
  if (last_ == table_.end() || !TextEqual{}(last_->first, text)) {
    // An insertion may rehash the table and invalidate iterators; last_ stays valid because it is
    // reassigned here, the one place that inserts.
    last_ = table_.try_emplace(text).first;
  }
  return last_->second;
}

QList<int32_t> LyricPhoneTable::PhoneIds(const QString& text) {
  auto& phone_ids = ConversionsOf(text).phone_ids;
  if (!phone_ids) phone_ids = LookUpPhoneIds(text);
  return *phone_ids;
}

QByteArray LyricPhoneTable::Utf8(const QString& text) {
  auto& utf8 = ConversionsOf(text).utf8;
  if (!utf8) utf8 = text.toUtf8();
  return *utf8;
}

}  // namespace cantiva
