/*
 * Stores the words of one owner character and finds the longest that fits at a text position.
 * Words of two or more characters are also filed in a sorted index, which longestMatch searches by
 * the next character; the first one-character word is the fallback.
 */
#include "util/pinyin/ch_word_list.h"

#include <algorithm>
#include <utility>

namespace Pdy {
void ChWordList::add(ChWord word) {
  // The position the word takes at the end of this function; an index survives growth of words_, a
  // pointer would not.
  const auto index = static_cast<uint32_t>(words_.size());
  if (word.size() == 1 && first_single_ == kNoWord) first_single_ = index;
  if (word.size() >= 2) {
    const FollowerEntry entry{word[1].code, static_cast<uint32_t>(word.size()), index};
    // Follower ascending, then longer words first; after every equal entry, so that the
    // first added stays first among equals.
    const auto before = [](const FollowerEntry& left, const FollowerEntry& right) {
      if (left.follower != right.follower) return left.follower < right.follower;
      return left.length > right.length;
    };
    by_follower_.insert(std::upper_bound(by_follower_.begin(), by_follower_.end(), entry, before),
                        entry);
  }
  words_.push_back(std::move(word));
}

const ChWord* ChWordList::longestMatch(std::span<const ChCharacter> chars, size_t pos) const {
  // |pos| must not exceed the size of |chars|, or this unsigned subtraction wraps to a huge count.
  const size_t available = chars.size() - pos;
  if (available >= 2) {
    const int32_t follower = chars[pos + 1].code;
    auto entry = std::lower_bound(
        by_follower_.begin(), by_follower_.end(), follower,
        [](const FollowerEntry& candidate, int32_t code) { return candidate.follower < code; });
    for (; entry != by_follower_.end() && entry->follower == follower; ++entry) {
      // Must precede the comparison, which would otherwise read past the end of |chars|.
      if (entry->length > available) continue;
      const ChWord& word = words_[entry->word];
      if (std::equal(word.begin() + 2, word.end(), chars.begin() + pos + 2,
                     [](const ChCharacter& listed, const ChCharacter& text) {
                       return listed.code == text.code;
                     })) {
        return &word;
      }
    }
  }
  return first_single_ == kNoWord ? nullptr : &words_[first_single_];
}

}  // namespace Pdy
