/*
 * Checks that the table turns a lyric into phone ids and UTF-8 bytes, and that a text asked for
 * again is answered from the stored conversion. Expected ids come from Pinyin itself, so the tests
 * hold no phone numbers of their own.
 */
#include "ai/engine/lyric_phone_table.h"

#include <gtest/gtest.h>

#include "util/pinyin/pinyin.h"

namespace cantiva {
namespace {

class LyricPhoneTableTest : public ::testing::Test {
 protected:
  // Runs once before the suite and blocks until the pinyin data is loaded; both the expected ids
  // and the table's answers depend on it.
  static void SetUpTestSuite() { Pinyin::StartLoading().waitForFinished(); }
};

QList<int32_t> Ids(const PhoneIds& phones) { return QList<int32_t>(phones.begin(), phones.end()); }

TEST_F(LyricPhoneTableTest, ReadsCharactersPinyinAndFallsBackToLa) {
  const QList<int32_t> la = Ids(Pinyin::Pinyin2ID(QStringLiteral("la")));
  struct Case {
    QString text;
    QList<int32_t> expected;
  };
  const Case cases[] = {
      {QStringLiteral("星"), Ids(Pinyin::Hanzi2ID(QStringLiteral("星")))},
      {QStringLiteral("xing"), Ids(Pinyin::Pinyin2ID(QStringLiteral("xing")))},
      {QStringLiteral("Ma"), la},
      {QStringLiteral("#"), la},
  };
  // If either text had the ids of "la", a wrong fallback would pass unnoticed.
  ASSERT_NE(cases[0].expected, la);
  ASSERT_NE(cases[1].expected, la);
  LyricPhoneTable table;
  for (const Case& c : cases) {
    EXPECT_EQ(table.PhoneIds(c.text), c.expected) << c.text.toStdString();
    // The second answer comes from the table and is the same.
    EXPECT_EQ(table.PhoneIds(c.text), c.expected) << c.text.toStdString();
  }
}

TEST_F(LyricPhoneTableTest, RepeatedTextsShareOneConversion) {
  LyricPhoneTable table;
  const QByteArray first = table.Utf8(QStringLiteral("亮"));
  EXPECT_EQ(first, QStringLiteral("亮").toUtf8());
  // Compares addresses, not bytes: equal pointers mean both arrays share one buffer. Holding
  // `first` keeps that buffer alive, so a new conversion cannot reuse its address by chance.
  EXPECT_EQ(table.Utf8(QStringLiteral("亮")).constData(), first.constData());
  EXPECT_NE(table.Utf8(QStringLiteral("晶")), first);
  const QList<int32_t> ids = table.PhoneIds(QStringLiteral("亮"));
  EXPECT_EQ(table.PhoneIds(QStringLiteral("亮")).constData(), ids.constData());
}

}  // namespace
}  // namespace cantiva
