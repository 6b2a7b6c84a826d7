/*
 * Tests how the dictionary is stored and loaded: saved and read back as a binary file, built from
 * text word lists, and refused or partly read when the input is faulty. Tests write their input
 * into the fixture's temporary folder, then call a load or save method and check three things: the
 * return code (0 or -1), the exact text on stderr, and what lookups through Readings give
 * afterwards. Binary input is put together with U16s, so those tests fix the file layout unit by
 * unit.
 */
#include <gtest/gtest.h>

#include <QByteArray>
#include <QDir>
#include <QTemporaryDir>
#include <cstdint>
#include <initializer_list>
#include <string>

#include "dictionary_fixture.h"
#include "util/pinyin/pdy_ch_dictionary.h"

namespace Pdy {
namespace {

using Strings = std::vector<std::string>;

// Writes the low byte first, so 0x4E2D becomes the bytes 2D 4E. Bits above the lowest 16 are
// dropped without notice, so a larger code has to be passed as two values.
QByteArray U16s(std::initializer_list<uint32_t> values) {
  QByteArray bytes;
  for (uint32_t value : values) {
    bytes.append(static_cast<char>(value & 0xFF));
    bytes.append(static_cast<char>((value >> 8) & 0xFF));
  }
  return bytes;
}

// The test framework makes a new fixture object for each test, so the files one test writes are
// not there for the next.
class DictionaryFileTest : public testing::Test {
 protected:
  std::string Path(const char* name) const { return folder_.filePath(name).toStdString(); }
  void Write(const char* name, const QByteArray& bytes) const {
    WriteFile(folder_.filePath(name), bytes);
  }

  QTemporaryDir folder_;
};

TEST_F(DictionaryFileTest, SavedDictionaryLoadsWithTheSameLookups) {
  auto original = FixtureDictionary(folder_.path());
  ASSERT_EQ(original->saveDict(Path("dict")), 0);
  PdyChDictionary loaded;
  ASSERT_EQ(loaded.load(Path("dict")), 0);
  for (const char* text :
       {"长", "长大", "长大人", "中国", "中\xF0\xA0\x80\x80", "\xF0\xA0\x80\x80", "人长a"}) {
    EXPECT_EQ(Readings(loaded, text), Readings(*original, text)) << text;
  }
}

TEST_F(DictionaryFileTest, CodesAboveFFFFAreWrittenBehindTheEscape) {
  // The four bytes F0 A0 80 80 are the UTF-8 form of U+20000, which does not fit into a single
  // 16-bit unit.
  Write("list", "\xF0\xA0\x80\x80 qiu1\n");
  PdyChDictionary dictionary;
  ASSERT_EQ(dictionary.loadEspeakDict(Path("list")), 0);
  ASSERT_EQ(dictionary.saveDict(Path("dict")), 0);
  // u16 1, u32 0x20000, symbol qiu1, no words.
  const int qiu1 = ZH_PHash::in_word_set("qiu1", 4)->code;
  EXPECT_EQ(ReadFile(folder_.filePath("dict")), U16s({1, 0x0000, 0x0002, uint32_t(qiu1), 0}));
}

TEST_F(DictionaryFileTest, CorruptRecordStopsTheLoadAndKeepsEarlierRecords) {
  // The tails follow one good record. A record is a character, its symbol code and a word count; a
  // word is its length followed by pairs of character and symbol code. In the second case the bad
  // code 8000 sits in the second pair of a two-character word. In the third the data ends after
  // the character, and the missing code is reported as 65535.
  const struct {
    const char* name;
    QByteArray tail;
    const char* message;
  } cases[] = {
      {"own symbol", U16s({0x56FD, 8000, 0}),
       "Corrupted dictionary (phonetic symbol code out of range): 8000 at line 270\n"},
      {"word member", U16s({0x56FD, 5012, 1, 2, 0x56FD, 5012, 0x4E2D, 8000}),
       "Corrupted dictionary (phonetic symbol code out of range): 8000 at line 330\n"},
      {"truncated", U16s({0x56FD}),
       "Corrupted dictionary (phonetic symbol code out of range): 65535 at line 270\n"},
  };
  for (const auto& c : cases) {
    Write("dict", U16s({0x4E2D, 5012, 0}) + c.tail);
    PdyChDictionary dictionary;
    testing::internal::CaptureStderr();
    EXPECT_EQ(dictionary.loadDict(Path("dict")), -1) << c.name;
    EXPECT_EQ(testing::internal::GetCapturedStderr(), c.message) << c.name;
    // The good record for 中 was stored before the bad one was met, so its reading is there
    // although the load returned -1.
    EXPECT_EQ(Readings(dictionary, "中"), Strings{"a1"}) << c.name;
  }
}

TEST_F(DictionaryFileTest, LoadClearsAndReportsMissingFile) {
  // Starting from a filled dictionary makes the empty reading below meaningful: the failed load
  // has dropped the earlier content.
  auto dictionary = FixtureDictionary(folder_.path());
  EXPECT_EQ(dictionary->load(Path("missing")), -1);
  EXPECT_EQ(Readings(*dictionary, "中"), Strings{""});
}

TEST_F(DictionaryFileTest, LoadBuildsTheBinaryFileFromTheWordLists) {
  Write("zh_list", "中 zhong1\n国 guo2\n");
  Write("zh_listx", "(中 国) zhong4|guo5\n");
  PdyChDictionary builder(folder_.path().toStdString());
  ASSERT_EQ(builder.load(), 0);
  ASSERT_TRUE(QFile::exists(folder_.filePath("ZhCNDictFile")));
  // Without zh_listx the word lists no longer load, so the second success has to come from
  // ZhCNDictFile. The readings zhong4 and guo5 show that the word was stored too, as the single
  // characters read zhong1 and guo2.
  QDir(folder_.path()).remove("zh_listx");
  PdyChDictionary reader(folder_.path().toStdString());
  ASSERT_EQ(reader.load(), 0);
  EXPECT_EQ(Readings(reader, "中国"), (Strings{"zhong4", "guo5"}));
}

TEST_F(DictionaryFileTest, LoadWithoutWordListsFails) {
  Write("zh_list", "中 zhong1\n");
  PdyChDictionary builder(folder_.path().toStdString());
  testing::internal::CaptureStderr();
  EXPECT_EQ(builder.load(), -1);
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "Fail to load espeak dictionary: " + Path("zh_listx") + "\n");
  // A failed build leaves no binary file, which a later load would otherwise take for a complete
  // dictionary.
  EXPECT_FALSE(QFile::exists(folder_.filePath("ZhCNDictFile")));
}

TEST_F(DictionaryFileTest, FaultyWordListLinesAreReportedAndSkipped) {
  Write("list",
        "中 zhong1\n"
        "国\n"
        "(中 国 zhong1|guo2\n"
        "(中 国) zhong1\n"
        "人 xyz1\n"
        "(中 人) zhong1|ren2\n");
  PdyChDictionary dictionary;
  testing::internal::CaptureStderr();
  ASSERT_EQ(dictionary.loadEspeakDict(Path("list")), 0);
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "Bad espeak dictionary format at line 2\n"
            "Bad espeak dictionary format at line 3\n"
            "Bad espeak dictionary format at line 4\n"
            "Unknown symbol xyz1 at line 5\n");
  EXPECT_EQ(Readings(dictionary, "中人"), (Strings{"zhong1", "ren2"}));
}

TEST_F(DictionaryFileTest, SymbolWithoutCodeStopsTheWriter) {
  // Slot 7486 holds no reading, so the writer finds no code for it.
  Write("dict", U16s({0x4E2D, 7486, 0}));
  PdyChDictionary dictionary;
  ASSERT_EQ(dictionary.load(Path("dict")), 0);
  testing::internal::CaptureStderr();
  // Loading accepted the slot, so the fault shows only on saving. The message carries 8000 rather
  // than 7486, and no output file is left.
  EXPECT_EQ(dictionary.saveDict(Path("out")), -1);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "symbol code out of range: 8000\n");
  EXPECT_FALSE(QFile::exists(folder_.filePath("out")));
}

}  // namespace
}  // namespace Pdy
