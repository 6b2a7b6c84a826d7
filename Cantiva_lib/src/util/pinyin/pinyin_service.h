#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <array>
#include <cstdint>

namespace cantiva {

using PhoneNames = std::array<QByteArray, 3>;
using PhoneIds = std::array<int32_t, 3>;

// Lyric conversion: Chinese text to toneless pinyin syllables, a syllable to its three phone
// names, phone names to the synthesis service's phone ids. Every conversion is read-only and
// may run on several threads at once. What the tables do not hold converts to empty
// syllables, empty phone names and the id 0.
class PinyinService {
 public:
  virtual ~PinyinService() = default;

  // One toneless syllable per code point of |text|; characters without a reading (Latin
  // letters, digits, punctuation, unlisted characters) give the empty string.
  virtual QList<QByteArray> Translate(const QString& text) const = 0;
  // The three phones of |syllable| ("zhuang"), matched exactly.
  virtual PhoneNames ToPhone(const QByteArray& syllable) const = 0;
  virtual PhoneIds ToID(const PhoneNames& phones) const = 0;

  QList<QByteArray> Translate(const QByteArray& utf8_text) const;
  // The syllable of the first character, read in the context of the whole text (长大 gives
  // "zhang", 长 alone "chang"); empty for an empty text.
  virtual QByteArray ToPinyin(const QString& text) const;
  virtual PhoneIds Hanzi2ID(const QString& text) const;
  virtual PhoneIds Pinyin2ID(const QString& syllable) const;
};

}  // namespace cantiva
