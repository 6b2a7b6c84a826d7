#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "util/pinyin/ch_symbol.h"

namespace Pdy {

// One element of a character sequence: the code point and its reading (null while undecoded).
struct ChCharacter {
  int32_t code = 0;
  const ChSymbol* symbol = nullptr;
};

// A listed word: its characters with their readings in this word, the owner character first.
using ChWord = std::vector<ChCharacter>;

// The words listed under one character, in the order they were added. A character can head
// well over a thousand words, so they are also indexed by the character that follows the
// owner: a lookup visits only the words that can match at all, longest first.
class ChWordList {
 public:
  void add(ChWord word);
  const std::vector<ChWord>& words() const { return words_; }
  size_t size() const { return words_.size(); }

  // The longest word that matches |chars| from |pos| on (the owner itself is not compared);
  // among words of one length the first added wins. Null when none matches.
  const ChWord* longestMatch(std::span<const ChCharacter> chars, size_t pos) const;

 private:
  struct FollowerEntry {
    int32_t follower;
    uint32_t length;
    uint32_t word;
  };
  static constexpr uint32_t kNoWord = UINT32_MAX;

  std::vector<ChWord> words_;
  // Words of two or more characters, ordered by follower code, then longest first, then in
  // the order added.
  std::vector<FollowerEntry> by_follower_;
  uint32_t first_single_ = kNoWord;
};

}  // namespace Pdy
