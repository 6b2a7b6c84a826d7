/*
 * Tests how the phone tables are read from XML and what the conversions answer before, after and
 * without a successful load. The fixture writes small UTF-16 files into a temporary folder;
 * InitPhone reads the map from syllables to phones and InitID the map from phones to ids.
 * Pinyin2ID needs both, as it goes from syllable to phones to ids. The last test puts such tables
 * in place of the shared instance for the length of a scope.
 */
#include "util/pinyin/pinyin_tables.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "dictionary_fixture.h"
#include "util/pinyin/pinyin.h"
#include "util/scoped_instance_override.h"

namespace cantiva {
namespace {

// The bytes FF FE mark little-endian UTF-16. The units are then copied as they lie in memory, two
// bytes each, which fits that mark only on a little-endian machine.
QByteArray Utf16Xml(const QString& body) {
  QByteArray bytes("\xFF\xFE", 2);
  const QString text = "<?xml version=\"1.0\" encoding=\"utf-16\"?>\n" + body;
  bytes.append(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
  return bytes;
}

// The key of a row is its "to" text without blanks and tone, so "zh uang t1" and "zh uang t2" both
// become "zhuang". The first row is kept, hence aa_h and not aa_l.
const char kPhoneMap[] =
    "<phoneMap lang=\"zh-CN\" source=\"SrPhone\" target=\"TtsSyllable\">\n"
    "  <item to=\"zh uang t1\" from=\"zhu aa_h ng_h\" />\n"
    "  <item to=\"zh uang t2\" from=\"zhu aa_l ng_h\" />\n"
    "  <item to=\"a t1\" from=\"ga a_h a_h\" />\n"
    "</phoneMap>\n";

// Holds the odd entries the tests rely on: an element other than a phone that has a name and an
// id, an id that is no number, and a second entry for "zhu", whose 7 must not replace 132.
const char kPhoneSet[] =
    "<phoneSet lang=\"zh-CN\" version=\"1.0\">\n"
    "  <syllableStructure name=\"structure\" id=\"99\" />\n"
    "  <phone name=\"zhu\" id=\"132\"><feature>consonant</feature></phone>\n"
    "  <phone name=\"aa_h\" id=\"8\"><feature>vowel</feature></phone>\n"
    "  <phone name=\"ng_h\" id=\"82\"><feature>vowel</feature></phone>\n"
    "  <phone name=\"ga\" id=\"x1\"><feature /></phone>\n"
    "  <phone name=\"zhu\" id=\"7\"><feature /></phone>\n"
    "</phoneSet>\n";

class PinyinTablesTest : public testing::Test {
 protected:
  // A QFile can be neither copied nor moved, so the return has to build it in place; returning a
  // named local would not compile.
  QFile Fixture(const char* name, const QByteArray& bytes) {
    const QString path = folder_.filePath(name);
    Pdy::WriteFile(path, bytes);
    return QFile(path);
  }
  // A failed ASSERT leaves only this helper, not the test that called it. These macros also
  // require a function returning void.
  void LoadFixtures(PinyinTables& tables) {
    QFile phone_map = Fixture("map.xml", Utf16Xml(kPhoneMap));
    ASSERT_TRUE(tables.InitPhone(phone_map));
    QFile phone_set = Fixture("set.xml", Utf16Xml(kPhoneSet));
    ASSERT_TRUE(tables.InitID(phone_set));
  }

  QTemporaryDir folder_;
};

TEST_F(PinyinTablesTest, BeforeLoadingEveryConversionGivesTheEmptyAnswer) {
  PinyinTables tables;
  EXPECT_FALSE(tables.ready());
  // Even without a dictionary there is one empty entry per character, here three.
  EXPECT_EQ(tables.Translate(QStringLiteral("中国a")), QList<QByteArray>(3));
  EXPECT_EQ(tables.ToPinyin(QStringLiteral("中")), QByteArray());
  EXPECT_EQ(tables.ToPhone("zhuang"), PhoneNames{});
  EXPECT_EQ(tables.ToID({"-sil-", "a_h", ""}), (PhoneIds{0, 0, 0}));
  EXPECT_EQ(tables.Hanzi2ID(QStringLiteral("中")), (PhoneIds{0, 0, 0}));
}

TEST_F(PinyinTablesTest, FirstRowOfASyllableWinsAndKeysMatchExactly) {
  PinyinTables tables;
  LoadFixtures(tables);
  EXPECT_EQ(tables.ToPhone("zhuang"), (PhoneNames{"zhu", "aa_h", "ng_h"}));
  EXPECT_EQ(tables.ToPhone("a"), (PhoneNames{"ga", "a_h", "a_h"}));
  EXPECT_EQ(tables.Pinyin2ID(QStringLiteral("zhuang")), (PhoneIds{132, 8, 82}));
  for (const char* syllable : {"ZHUANG", " zhuang", "zhuang1", ""}) {
    EXPECT_EQ(tables.Pinyin2ID(QString::fromUtf8(syllable)), (PhoneIds{0, 0, 0})) << syllable;
  }
}

TEST_F(PinyinTablesTest, PhoneSetSkipsItsStructureElementAndIdsThatAreNoNumber) {
  PinyinTables tables;
  LoadFixtures(tables);
  EXPECT_EQ(tables.ToID({"structure", "ga", "zhu"}), (PhoneIds{0, 0, 132}));
}

TEST_F(PinyinTablesTest, UnreadableOrMalformedTablesLeaveTheTablesEmpty) {
  PinyinTables tables;
  QFile missing(folder_.filePath("missing.xml"));
  EXPECT_FALSE(tables.InitPhone(missing));
  EXPECT_FALSE(tables.InitID(missing));
  // The first 120 characters hold the opening tag (62 with its line break) and the whole first row
  // (48), then break off inside the second row. The row for "zhuang" was therefore complete, yet
  // it must not remain in the tables after the failure.
  QFile broken = Fixture("broken.xml", Utf16Xml(QString(kPhoneMap).left(120)));
  EXPECT_FALSE(tables.InitPhone(broken));
  EXPECT_EQ(tables.ToPhone("zhuang"), PhoneNames{});
}

TEST_F(PinyinTablesTest, ATestInstallsItsOwnTablesAsTheInstance) {
  PinyinTables fixture;
  LoadFixtures(fixture);
  {
    // The override ends with the inner block. The tables are declared outside it, so they outlive
    // the time they serve as the instance.
    ScopedInstanceOverride<PinyinTables> scoped(&fixture);
    EXPECT_EQ(Pinyin::instance(), &fixture);
    EXPECT_EQ(Pinyin::Pinyin2ID(QStringLiteral("zhuang")), (PhoneIds{132, 8, 82}));
  }
  EXPECT_NE(Pinyin::instance(), &fixture);
}

}  // namespace
}  // namespace cantiva
