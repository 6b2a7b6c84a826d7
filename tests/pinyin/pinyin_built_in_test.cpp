/*
 * Tests the conversions from Chinese text to syllables, phones and phone ids with the built-in
 * tables. BuiltIn waits for the start-up task and hands out the loaded instance; Syllables turns a
 * translation into one readable line for comparison. The conversions form a chain: Translate gives
 * one syllable per character, ToPhone gives three phone names for a syllable, and ToID gives their
 * three ids. Pinyin2ID and Hanzi2ID go straight from a syllable or a text to the ids.
 */
#include <gtest/gtest.h>

#include <QStringList>
#include <ostream>
#include <thread>
#include <vector>

#include "util/pinyin/pinyin.h"
#include "util/pinyin/pinyin_tables.h"

// Failure messages show the syllables as text.
QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& text, std::ostream* out) { *out << text.toStdString(); }
QT_END_NAMESPACE

namespace cantiva {
namespace {

// The built-in tables, loaded once for the whole suite through the start-up task.
PinyinTables& BuiltIn() {
  // The wait comes before the instance is fetched, so no test sees half-loaded tables. The static
  // makes this happen once, at whichever test runs first.
  static PinyinTables* tables = [] {
    Pinyin::StartLoading().waitForFinished();
    return Pinyin::instance();
  }();
  return *tables;
}

// The syllables of |text| separated by blanks, "_" for a character without a reading.
QString Syllables(const QString& text) {
  QStringList syllables;
  for (const QByteArray& syllable : BuiltIn().Translate(text)) {
    // The placeholder keeps the position of a character without a reading visible: "a中" becomes "_
    // zhong".
    syllables << (syllable.isEmpty() ? QStringLiteral("_") : QString::fromLatin1(syllable));
  }
  return syllables.join(' ');
}

TEST(PinyinBuiltInTest, StartLoadingMakesTheTablesReady) {
  // Needed even though the result is unused: when this test runs alone, nothing else has started
  // the loading.
  BuiltIn();
  EXPECT_TRUE(Pinyin::ready());
}

TEST(PinyinBuiltInTest, PhoneIdsOfTheServicePhoneSet) {
  // There are always three ids. A syllable of two phones repeats the second, as "la" does with 73,
  // 17, 17. The lookup is exact, so an added letter, upper case or a leading blank gives three
  // zeros.
  const struct {
    const char* syllable;
    PhoneIds ids;
  } cases[] = {
      {"zhuang", {132, 8, 82}}, {"la", {73, 17, 17}},   {"zhuangx", {0, 0, 0}},
      {"ZHUANG", {0, 0, 0}},    {" zhuang", {0, 0, 0}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(BuiltIn().Pinyin2ID(QString::fromLatin1(c.syllable)), c.ids) << c.syllable;
  }
  EXPECT_EQ(BuiltIn().ToID({"-sil-", "-sil-", "-sp-"}), (PhoneIds{3, 3, 4}));
  EXPECT_EQ(BuiltIn().ToPhone("ba"), (PhoneNames{"b", "a_h", "a_h"}));
  EXPECT_EQ(BuiltIn().ToPhone("zhi"), (PhoneNames{"zh", "ib_h", "ib_h"}));
  EXPECT_EQ(BuiltIn().ToPhone("yu"), (PhoneNames{"yv", "v_h", "v_h"}));
}

TEST(PinyinBuiltInTest, EverySyllableOfTheDictionaryHasPhones) {
  for (const QString& text : {QStringLiteral("中国长大"), QStringLiteral("女略绿")}) {
    for (const QByteArray& syllable : BuiltIn().Translate(text)) {
      EXPECT_NE(BuiltIn().ToPhone(syllable)[0], QByteArray()) << syllable.constData();
    }
  }
}

TEST(PinyinBuiltInTest, ReadingDependsOnTheWholeText) {
  EXPECT_EQ(Syllables(QStringLiteral("长大")), "zhang da");
  // ToPinyin returns the first character's syllable alone, but chooses it with the following text
  // in view: 长 is "zhang" before 大 and "chang" by itself.
  EXPECT_EQ(BuiltIn().ToPinyin(QStringLiteral("长大")), "zhang");
  EXPECT_EQ(BuiltIn().ToPinyin(QStringLiteral("长")), "chang");
  EXPECT_EQ(BuiltIn().ToPinyin(QStringLiteral("中国")), "zhong");
  EXPECT_EQ(BuiltIn().ToPinyin(QString()), QByteArray());
  EXPECT_EQ(Syllables(QStringLiteral("中国")), "zhong guo");
  EXPECT_EQ(Syllables(QStringLiteral("a中")), "_ zhong");
  // The ids belong to the first character even when it has no reading; the lookup does not move on
  // to 中.
  EXPECT_EQ(BuiltIn().Hanzi2ID(QStringLiteral("a中")), (PhoneIds{0, 0, 0}));
  EXPECT_EQ(BuiltIn().Hanzi2ID(QStringLiteral("啦")), (PhoneIds{73, 17, 17}));
}

TEST(PinyinBuiltInTest, TextWithoutReadingGivesEmptySyllables) {
  // Five UTF-16 units: 中, two noncharacters, an unpaired surrogate and a letter. The result must
  // keep five entries, so that syllables stay aligned with the text.
  const QString text = QString::fromUtf8("中\xEF\xBF\xBE\xEF\xBF\xBF") + QChar(0xD800) + "x";
  EXPECT_EQ(Syllables(text), "zhong _ _ _ _");
  EXPECT_EQ(BuiltIn().Translate(QByteArray("\xFF\xFE\xE4\xB8\xAD")),
            (QList<QByteArray>{"", "", "zhong"}));
}

TEST(PinyinBuiltInTest, ReadsEveryLineOfAChildrensSong) {
  const struct {
    const char* line;
    const char* syllables;
  } song[] = {
      {"两只老虎，两只老虎，跑得快，跑得快。",
       "liang zhi lao hu _ liang zhi lao hu _ pao de kuai _ pao de kuai _"},
      {"一只没有眼睛，一只没有尾巴，真奇怪，真奇怪。",
       "yi zhi mei you yan jing _ yi zhi mei you wei ba _ zhen qi guai _ zhen qi guai _"},
      {"一闪一闪亮晶晶，满天都是小星星",
       "yi shan yi shan liang jing jing _ man tian dou shi xiao xing xing"},
      {"世上只有妈妈好，有妈的孩子像块宝",
       "shi shang zhi you ma ma hao _ you ma de hai zi xiang kuai bao"},
      {"我们快快长大，长长的头发", "wo men kuai kuai zhang da _ chang chang de tou fa"},
  };
  // Punctuation takes a place of its own as "_". The last line needs both readings of 长: "zhang"
  // in 长大 and "chang" twice in 长长的.
  for (const auto& line : song) {
    EXPECT_EQ(Syllables(QString::fromUtf8(line.line)), line.syllables) << line.line;
  }
}

TEST(PinyinBuiltInTest, ConversionsRunOnManyThreadsAtOnce) {
  const QString lyric = QStringLiteral("长大了我们一起去看长城和大海a1");
  // The expected syllables and ids are worked out on this thread before the others start.
  const QList<QByteArray> syllables = BuiltIn().Translate(lyric);
  std::vector<PhoneIds> ids;
  for (const QByteArray& syllable : syllables)
    ids.push_back(BuiltIn().ToID(BuiltIn().ToPhone(syllable)));
  std::vector<int> mismatches(8, 0);
  std::vector<std::thread> threads;
  for (size_t t = 0; t < mismatches.size(); ++t) {
    threads.emplace_back([&, t] {
      for (int round = 0; round < 200; ++round) {
        const QList<QByteArray> got = Pinyin::Translate(lyric);
        mismatches[t] += got != syllables;
        for (qsizetype i = 0; i < got.size(); ++i) {
          mismatches[t] += Pinyin::ToID(Pinyin::ToPhone(got[i])) != ids[i];
        }
        // A different unknown syllable each round, "unknown0" to "unknown199". A lookup that
        // inserted missing keys would change the shared table while other threads read it.
        mismatches[t] +=
            Pinyin::Pinyin2ID(QStringLiteral("unknown%1").arg(round)) != PhoneIds{0, 0, 0};
      }
    });
  }
  for (auto& thread : threads) thread.join();
  for (int count : mismatches) EXPECT_EQ(count, 0);
}

}  // namespace
}  // namespace cantiva
