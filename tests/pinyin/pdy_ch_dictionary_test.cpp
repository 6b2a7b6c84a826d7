/*
 * Tests lookups in a dictionary filled from the shared word list. A lookup gives one reading for
 * each character, taken from a matching word where there is one and otherwise from the character
 * alone. Bytes that are not valid UTF-8 still take up places in the result, and lookups from
 * several threads must agree with a lookup on one.
 */
#include "util/pinyin/pdy_ch_dictionary.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <string>
#include <thread>
#include <vector>

#include "dictionary_fixture.h"

namespace Pdy {
namespace {

using Strings = std::vector<std::string>;

class PdyChDictionaryTest : public testing::Test {
 protected:
  // The folder has to stay declared before the dictionary: members are initialised in order of
  // declaration, and the dictionary's initialiser uses the folder's path.
  QTemporaryDir folder_;
  std::unique_ptr<PdyChDictionary> dictionary_ = FixtureDictionary(folder_.path());
};

TEST_F(PdyChDictionaryTest, ReadsCharactersAloneAndInWords) {
  const struct {
    const char* text;
    Strings readings;
  } cases[] = {
      {"", {}},
      {"长", {"chang2"}},
      {"长大", {"zhang3", "da4"}},
      {"大长", {"da4", "chang2"}},
      // The longer word wins though listed after the shorter one.
      {"长大人", {"zhang3", "da4", "ren5"}},
      // Of two matching words of one length the first listed wins.
      {"中国", {"zhong1", "guo2"}},
      {"中国人", {"zhong1", "guo2", "ren2"}},
      {"我中国", {"", "zhong1", "guo2"}},
      {"\xF0\xA0\x80\x80", {"qiu1"}},
      {"中\xF0\xA0\x80\x80", {"zhong4", "qiu4"}},
      {"a1 ,", {"", "", "", ""}},
      {"a中", {"", "zhong1"}},
      // A character above U+FFFF without a record.
      {"\xF0\xA0\x80\x81长", {"", "chang2"}},
  };
  for (const auto& c : cases) EXPECT_EQ(Readings(*dictionary_, c.text), c.readings) << c.text;
}

TEST_F(PdyChDictionaryTest, TextTheDecoderRefusesGivesCharactersWithoutReading) {
  // Each byte of a refused sequence counts as one character without a reading: the three bytes of
  // an encoded surrogate give three empty entries. U+FFFE and U+FFFF do decode, so their three
  // bytes give one empty entry each. Reading resumes at the next good character.
  const struct {
    std::string text;
    Strings readings;
  } cases[] = {
      {"\xFF长", {"", "chang2"}},
      {"长\xE4\xB8", {"chang2", "", ""}},                  // truncated sequence at the end
      {"\xED\xA0\x80中", {"", "", "", "zhong1"}},          // encoded surrogate
      {"\xEF\xBF\xBE\xEF\xBF\xBF中", {"", "", "zhong1"}},  // U+FFFE, U+FFFF
      {"\xC0\xAF长", {"", "", "chang2"}},                  // overlong
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Readings(*dictionary_, c.text), c.readings) << testing::PrintToString(c.text);
  }
}

TEST_F(PdyChDictionaryTest, LookupsRunOnManyThreadsAtOnce) {
  const std::string text = "长大人中国长\xF0\xA0\x80\x81\xFF我中\xF0\xA0\x80\x80大长";
  const Strings expected = Readings(*dictionary_, text);
  std::vector<std::thread> threads;
  // One counter per thread, with the size fixed before the threads start, so no two threads write
  // the same element. The counters are read only after the joins.
  std::vector<int> mismatches(8, 0);
  for (size_t t = 0; t < mismatches.size(); ++t) {
    // The index is captured by value because the loop changes it while the threads run.
    threads.emplace_back([&, t] {
      for (int i = 0; i < 500; ++i) mismatches[t] += Readings(*dictionary_, text) != expected;
    });
  }
  for (auto& thread : threads) thread.join();
  for (int count : mismatches) EXPECT_EQ(count, 0);
}

TEST(PdyChDictionaryEmptyTest, KnowsNoCharacter) {
  PdyChDictionary dictionary;
  EXPECT_EQ(Readings(dictionary, "中国"), (Strings{"", ""}));
}

}  // namespace
}  // namespace Pdy
