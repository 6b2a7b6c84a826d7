/*
 * Checks how a word list picks the word that fits a text from a given position: the longest one
 * wins and, among equal words, the one added first. Words and texts are built from small made-up
 * code points. Each word gets its own symbol slot, so the symbol found tells which word was
 * chosen.
 */
#include "util/pinyin/ch_word_list.h"

#include <gtest/gtest.h>

#include <vector>

#include "util/pinyin/pdy_ch_dictionary.h"

namespace Pdy {
namespace {

// Points into the shared table, so comparing two pointers compares two slots.
const ChSymbol* Slot(int code) { return &PdyChDictionary::mSymbolArray[code]; }

// A word of the code points |codes|, each member read as slot |reading|.
ChWord Word(std::vector<int32_t> codes, int reading) {
  ChWord word;
  for (int32_t code : codes) word.push_back(ChCharacter{code, Slot(reading)});
  return word;
}

std::vector<ChCharacter> Text(std::vector<int32_t> codes) {
  std::vector<ChCharacter> text;
  // Texts carry no symbols: a match has to come from the code points alone.
  for (int32_t code : codes) text.push_back(ChCharacter{code, nullptr});
  return text;
}

struct MatchCase {
  const char* name;
  std::vector<int32_t> text;
  size_t pos;
  int expected_reading;  // -1: no word matches
};

TEST(ChWordListTest, LongestMatchingWordFirstAddedAmongEquals) {
  ChWordList list;
  list.add(Word({1}, 10));
  list.add(Word({1, 2}, 11));
  list.add(Word({1, 2, 3}, 12));
  list.add(Word({1, 2, 4}, 13));
  list.add(Word({1, 2, 3}, 14));  // same as an earlier word: never chosen
  list.add(Word({1, 5, 6, 7}, 15));
  list.add(Word({}, 16));  // an empty word never matches

  const std::vector<MatchCase> cases = {
      {"longest of several", {1, 2, 3, 9}, 0, 12}, {"other third character", {1, 2, 4}, 0, 13},
      {"only the pair fits", {1, 2, 9}, 0, 11},    {"word longer than the text", {1, 5, 6}, 0, 10},
      {"four characters", {1, 5, 6, 7}, 0, 15},    {"no follower matches", {1, 8}, 0, 10},
      {"owner last in the text", {0, 1}, 1, 10},   {"from a later position", {9, 1, 2, 3}, 1, 12},
  };
  for (const MatchCase& c : cases) {
    const std::vector<ChCharacter> text = Text(c.text);
    // For {1, 2, 9} both three-character words fail at the third character, so the pair, slot 11,
    // wins over the single character, slot 10.
    const ChWord* word = list.longestMatch(text, c.pos);
    ASSERT_NE(word, nullptr) << c.name;
    EXPECT_EQ(word->front().symbol, Slot(c.expected_reading)) << c.name;
  }
  // The duplicate and the empty word are stored and counted, though neither is chosen above.
  EXPECT_EQ(list.size(), 7u);
}

TEST(ChWordListTest, WithoutSingleCharacterWordsAMissIsNull) {
  ChWordList list;
  list.add(Word({1, 2}, 11));
  // With no word for 1 alone there is nothing to fall back on, neither when the next character
  // differs nor when the text ends.
  EXPECT_EQ(list.longestMatch(Text({1, 3}), 0), nullptr);
  EXPECT_EQ(list.longestMatch(Text({1}), 0), nullptr);
}

}  // namespace
}  // namespace Pdy
