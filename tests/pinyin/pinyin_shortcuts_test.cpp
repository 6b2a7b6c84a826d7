// ToPinyin, Hanzi2ID and Pinyin2ID answer without building the whole translation; they must
// give exactly what the conversions they stand for give.
#include <gtest/gtest.h>

#include <QString>
#include <vector>

#include "util/pinyin/pinyin_tables.h"

namespace cantiva {
namespace {

// Loads the built-in tables once, on first use, into an object of its own rather than the shared
// instance. It is not deleted, so it stays valid until the process ends.
const PinyinTables& Loaded() {
  static const PinyinTables* tables = [] {
    auto* built = new PinyinTables();
    built->LoadBuiltIn();
    return built;
  }();
  return *tables;
}

// Takes raw UTF-16 units, so that a text can hold a surrogate without its partner.
QString WithUnits(std::vector<char16_t> units) {
  QString text;
  for (char16_t unit : units) text.append(QChar(unit));
  return text;
}

TEST(PinyinShortcutsTest, FirstCharacterConversionsMatchTheFullTranslation) {
  const std::vector<QString> texts = {
      QStringLiteral("长大"),
      QStringLiteral("长"),
      QStringLiteral("中国人"),
      QStringLiteral("a中"),
      QStringLiteral("啦啦"),
      QString(),
      WithUnits({0xD840, 0xDC00, 0x4E2D}),  // a pair outside the basic plane
      WithUnits({0xDC00, 0x4E2D}),          // an unpaired low surrogate
      WithUnits({0xD840}),                  // an unpaired high surrogate at the end
  };
  const PinyinTables& tables = Loaded();
  for (const QString& text : texts) {
    const QList<QByteArray> syllables = tables.Translate(text);
    // An empty text has an empty translation, and taking the front of an empty list is undefined,
    // so this case is answered here.
    const QByteArray first = text.isEmpty() ? QByteArray() : syllables.front();
    EXPECT_EQ(tables.ToPinyin(text), first) << text.toStdString();
    // The full chain gives the expected ids: the first syllable, its phones, then their ids.
    EXPECT_EQ(tables.Hanzi2ID(text), tables.ToID(tables.ToPhone(first))) << text.toStdString();
  }
  // Shows that the characters after the first count: the first syllable is "zhang" in one text and
  // "chang" in the other.
  EXPECT_NE(tables.Hanzi2ID(QStringLiteral("长大")), tables.Hanzi2ID(QStringLiteral("长")));
}

TEST(PinyinShortcutsTest, SyllableIdsMatchThePhoneChain) {
  // Besides two ordinary syllables, these are keys that should not be found: empty, overlong, with
  // a non-ASCII letter, and unknown.
  const std::vector<QString> syllables = {QStringLiteral("zhang"),
                                          QStringLiteral("a"),
                                          QString(),
                                          QStringLiteral("zhangzhangzhangzhang"),
                                          QStringLiteral("zhāng"),
                                          QStringLiteral("nosuch")};
  const PinyinTables& tables = Loaded();
  for (const QString& syllable : syllables) {
    EXPECT_EQ(tables.Pinyin2ID(syllable), tables.ToID(tables.ToPhone(syllable.toUtf8())))
        << syllable.toStdString();
  }
  // The comparisons above would also hold if both ways gave zeros throughout, so one known
  // syllable has to have real ids.
  EXPECT_NE(tables.Pinyin2ID(QStringLiteral("zhang")), (PhoneIds{0, 0, 0}));
}

}  // namespace
}  // namespace cantiva
