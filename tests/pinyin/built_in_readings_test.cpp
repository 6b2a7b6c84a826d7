// The built-in dictionary against the readings the Unihan database lists for each character,
// record by record and word by word.
#include <gtest/gtest.h>

#include <QFile>
#include <QHash>
#include <QProcess>
#include <QSet>
#include <QStringList>
#include <algorithm>
#include <sstream>
#include <string>

#include "util/pinyin/dict_record_io.h"
#include "util/pinyin/pdy_ch_dictionary.h"
#include "util/pinyin/pinyin.h"

namespace cantiva {
namespace {

// Both tables come from system packages and are not part of the sources. When one cannot be read,
// its reader returns an empty hash and the test fails with the name of the package it needs.
constexpr char kUnihanReadings[] = "/usr/share/unicode/Unihan_Readings.txt.bz2";
constexpr char kRimeTable[] = "/usr/share/rime-data/luna_pinyin.dict.yaml";
constexpr char kDictionaryResource[] = ":/dict/ZhCNDictFile";
// Readings from any of these fields count as listed; the customary reading comes from kMandarin
// alone.
const QStringList kReadingFields = {"kMandarin", "kHanyuPinyin", "kXHC1983", "kTGHZ2013"};

// "zhǎng" -> "zhang", "lǜ" -> "lv": the syllable without its tone, as the dictionary writes it.
QString BaseOf(const QString& marked) {
  QString base;
  // The decomposed form splits a marked letter into the plain letter and its marks. "lǜ" becomes
  // l, u, U+0308 and a grave accent: the u turns into v at U+0308, the accent is dropped, and "lv"
  // remains.
  for (const QChar c : marked.toLower().normalized(QString::NormalizationForm_D)) {
    // Must be tested before the range below, which contains U+0308 and would drop it, leaving "lu"
    // for "lü".
    if (c == QChar(0x0308)) {
      base.back() = QLatin1Char('v');
    } else if (c.unicode() < 0x0300 || c.unicode() > 0x036F) {
      base.append(c);
    }
  }
  return base;
}

// What Unihan says of one character, gathered from several lines of the file. Readings have no
// tone here, so two readings that differ only in tone become one.
struct UnihanEntry {
  QSet<QString> listed;
  // The base of kMandarin's first reading; empty without one.
  QString customary;
};

QHash<char32_t, UnihanEntry> ReadUnihan() {
  QProcess bzcat;
  bzcat.start("bzcat", {kUnihanReadings});
  // waitForFinished is also false when bzcat cannot be started or takes longer than a minute.
  if (!bzcat.waitForFinished(60000) || bzcat.exitCode() != 0) return {};
  QHash<char32_t, UnihanEntry> entries;
  for (const QByteArray& line : bzcat.readAllStandardOutput().split('\n')) {
    const QList<QByteArray> parts = line.split('\t');
    // A data line is code, field and value, parted by tabs; lines of another shape or field are
    // skipped.
    if (parts.size() != 3 || !kReadingFields.contains(QString::fromLatin1(parts[1]))) continue;
    // Drops the "U+" and reads the rest as hexadecimal: "U+9577" gives 0x9577.
    const char32_t code = parts[0].mid(2).toUInt(nullptr, 16);
    UnihanEntry& entry = entries[code];
    // "0758.081,0758.091:ma 0770.150:me": readings follow the colons, or stand alone.
    for (const QString& item : QString::fromUtf8(parts[2]).split(' ', Qt::SkipEmptyParts)) {
      // Takes what follows the last colon, or the whole item when it has none. This comes before
      // the split at commas, since the locations ahead of the colon contain commas too.
      const QString readings = item.section(':', -1);
      for (const QString& marked : readings.split(',', Qt::SkipEmptyParts)) {
        const QString base = BaseOf(marked);
        entry.listed.insert(base);
        // Only the first kMandarin reading is kept; the later ones are merely listed.
        if (parts[1] == "kMandarin" && entry.customary.isEmpty()) entry.customary = base;
      }
    }
  }
  return entries;
}

// Character -> the reading the Rime table finds most used, where it gives shares.
QHash<char32_t, QHash<QString, double>> ReadRimeShares() {
  QFile file(kRimeTable);
  if (!file.open(QIODevice::ReadOnly)) return {};
  QHash<char32_t, QHash<QString, double>> shares;
  for (const QByteArray& line : file.readAll().split('\n')) {
    const QList<QByteArray> parts = line.split('\t');
    // Only entries with a share such as "95%" say how common a reading is. Entries without one are
    // left out.
    if (parts.size() != 3 || !parts[2].endsWith('%')) continue;
    const QList<uint> chars = QString::fromUtf8(parts[0]).toUcs4();
    // Counts code points, not QString's 16-bit units, so a character stored as a surrogate pair is
    // still one character. Longer words are skipped.
    if (chars.size() != 1) continue;
    shares[chars[0]][QString::fromLatin1(parts[1])] = parts[2].chopped(1).toDouble();
  }
  return shares;
}

QString SymbolBase(int symbol) {
  const std::string_view text = Pdy::PdyChDictionary::mSymbolArray[symbol].view();
  // Cuts off the tone digit at the end: "zhang3" gives "zhang". Only the last digit goes, so
  // "shen2me5" gives "shen2me". The slot must hold text.
  return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()) - 1);
}

QString CharText(char32_t code) { return QString::fromUcs4(&code, 1); }

// Loads both tables once for the whole suite, as unpacking and parsing them for each test would be
// slow. The tests only read them.
class BuiltInReadingsTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    unihan_ = new QHash<char32_t, UnihanEntry>(ReadUnihan());
    shares_ = new QHash<char32_t, QHash<QString, double>>(ReadRimeShares());
  }
  static void TearDownTestSuite() {
    delete unihan_;
    delete shares_;
  }

  // The readings a character may take alone as its most common one: the customary reading
  // and those the Rime table finds most used, each a reading Unihan lists and a syllable of
  // ours.
  static QSet<QString> MostCommon(char32_t code, const QSet<QString>& syllables) {
    // value() gives an empty entry for an unknown character and adds nothing to the shared table.
    const UnihanEntry entry = unihan_->value(code);
    QSet<QString> readings;
    if (syllables.contains(entry.customary)) readings.insert(entry.customary);
    QHash<QString, double> shares;
    // Below every share, so a reading with a share of 0 can still be the best.
    double best = -1;
    const QHash<QString, double> all = shares_->value(code);
    for (auto share = all.cbegin(); share != all.cend(); ++share) {
      // Filtered before the best share is taken. Otherwise a reading that is not listed could hold
      // the highest share and leave no usable reading equal to it.
      if (!entry.listed.contains(share.key()) || !syllables.contains(share.key())) continue;
      shares.insert(share.key(), share.value());
      best = std::max(best, share.value());
    }
    for (auto share = shares.cbegin(); share != shares.cend(); ++share) {
      // Ties all count: shares of 60 and 40 give one reading, 50 and 50 give both. Comparing
      // doubles exactly works because best is a copy of one of these values.
      if (share.value() == best) readings.insert(share.key());
    }
    return readings;
  }

  static QHash<char32_t, UnihanEntry>* unihan_;
  static QHash<char32_t, QHash<QString, double>>* shares_;
};

QHash<char32_t, UnihanEntry>* BuiltInReadingsTest::unihan_ = nullptr;
QHash<char32_t, QHash<QString, double>>* BuiltInReadingsTest::shares_ = nullptr;

TEST_F(BuiltInReadingsTest, EveryReadingIsListedAndEveryLoneReadingTheMostCommon) {
  ASSERT_FALSE(unihan_->isEmpty()) << "needs " << kUnihanReadings << " (unicode-data)";
  ASSERT_FALSE(shares_->isEmpty()) << "needs " << kRimeTable << " (rime-data-luna-pinyin)";
  // The Mandarin syllables of the symbol table.
  QSet<QString> syllables;
  // Slots that differ only in tone share a base, so the set is smaller than the number of slots.
  for (int slot = Pdy::kFirstMandarinSlot; slot < Pdy::kFirstMandarinSlot + Pdy::kMandarinSlotCount;
       ++slot) {
    syllables.insert(SymbolBase(slot));
  }

  QFile resource(kDictionaryResource);
  ASSERT_TRUE(resource.open(QIODevice::ReadOnly));
  const QByteArray bytes = resource.readAll();
  // Built with an explicit length, because the binary data may contain zero bytes.
  std::istringstream in(std::string(bytes.constData(), static_cast<size_t>(bytes.size())));
  Pdy::DictReader reader(in);
  QStringList problems;
  int records = 0;
  // Collects a problem instead of failing at once, so one run reports every bad entry.
  auto check_listed = [&](char32_t code, int symbol, const QString& where) {
    const QString base = SymbolBase(symbol);
    if (!unihan_->value(code).listed.contains(base)) {
      problems << where + ": " + CharText(code) + " " + base + " is not listed";
    }
  };
  // A record is a character code, its symbol, a word count and the words; a word is a length
  // followed by that many pairs of code and symbol. The reads must keep this order, as one left
  // out puts all later ones out of step.
  while (reader.startRecord()) {
    const char32_t code = static_cast<char32_t>(reader.readCode());
    const int symbol = reader.readU16();
    const int word_count = reader.readU16();
    // Checked before the symbol is used as an index into the symbol table.
    ASSERT_TRUE(reader.checkSymbol(symbol, Pdy::DictReader::kRecordSymbolLine));
    ++records;
    check_listed(code, symbol, QStringLiteral("alone"));
    const QSet<QString> most_common = MostCommon(code, syllables);
    // An empty set means that neither source names a usable reading, so there is nothing to
    // compare with.
    if (!most_common.isEmpty() && !most_common.contains(SymbolBase(symbol))) {
      problems << CharText(code) + " " + SymbolBase(symbol) + " is not its most common reading";
    }
    for (int word = 0; word < word_count; ++word) {
      const int length = reader.readU16();
      for (int member = 0; member < length; ++member) {
        const char32_t member_code = static_cast<char32_t>(reader.readCode());
        const int member_symbol = reader.readU16();
        ASSERT_TRUE(reader.checkSymbol(member_symbol, Pdy::DictReader::kWordSymbolLine));
        // Members of words need only be listed: a word may well call for a reading that is not the
        // most common.
        check_listed(member_code, member_symbol, "a word of " + CharText(code));
      }
    }
  }
  // The walk covers the whole table, not a cut-off part of it.
  EXPECT_GT(records, 20000);
  // Gives the full count but prints at most twenty problems, which keeps the output readable.
  EXPECT_TRUE(problems.isEmpty()) << problems.size() << " entries, the first ones:\n"
                                  << problems.mid(0, 20).join('\n').toStdString();
}

// Characters that once came out with readings no dictionary gives them.
TEST_F(BuiltInReadingsTest, LoneCharactersTakeTheirKnownReading) {
  // Loading runs in the background, so the readings can be asked for only after it has finished.
  Pinyin::StartLoading().waitForFinished();
  const struct {
    const char* text;
    const char* reading;
  } cases[] = {{"農", "nong"}, {"赊", "she"},   {"廪", "lin"}, {"槁", "gao"},
               {"飏", "yang"}, {"恹", "yan"},   {"綏", "sui"}, {"錫", "xi"},
               {"刨", "pao"},  {"长", "chang"}, {"么", "me"}};
  for (const auto& c : cases) {
    EXPECT_EQ(Pinyin::ToPinyin(QString::fromUtf8(c.text)), QByteArray(c.reading)) << c.text;
  }
}

}  // namespace
}  // namespace cantiva
