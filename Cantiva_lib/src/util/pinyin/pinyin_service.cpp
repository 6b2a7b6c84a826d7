/*
 * Builds the shortcut conversions by chaining Translate, ToPhone and ToID, so text without a
 * reading travels on as an empty syllable and ends in whatever ids the subclass gives for it.
 */
#include "util/pinyin/pinyin_service.h"

namespace cantiva {

QList<QByteArray> PinyinService::Translate(const QByteArray& utf8_text) const {
  return Translate(QString::fromUtf8(utf8_text));
}

QByteArray PinyinService::ToPinyin(const QString& text) const {
  if (text.isEmpty()) return {};
  const QList<QByteArray> syllables = Translate(text);
  return syllables.isEmpty() ? QByteArray() : syllables.front();
}

PhoneIds PinyinService::Hanzi2ID(const QString& text) const {
  return ToID(ToPhone(ToPinyin(text)));
}

PhoneIds PinyinService::Pinyin2ID(const QString& syllable) const {
  return ToID(ToPhone(syllable.toUtf8()));
}

}  // namespace cantiva
