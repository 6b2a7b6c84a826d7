#pragma once

#include <cstdint>
#include <istream>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "util/pinyin/ch_symbol.h"
#include "util/pinyin/ch_word_list.h"

namespace Pdy {

struct ChDictItem {
  ChCharacter character;
  std::unique_ptr<ChWordList> wordList;
};

// Turns Chinese text into one syllable symbol per character ("zhong1"). A character with
// several readings takes the reading of the longest listed word it starts in the text.
//
// Lookups never change the dictionary, so once loaded it may be read from several threads at
// once; loading and lookups must not overlap. The items of U+0000 to U+FFFF are indexed
// directly, the few above through an ordered map.
class PdyChDictionary {
 public:
  static constexpr int kItemCount = 0x10000;
  static const ChSymbolTable mSymbolArray;

  PdyChDictionary();
  explicit PdyChDictionary(std::string path);
  void init(std::string path);

  // Clears the dictionary and loads the binary file at |path|: 0, or -1 when it cannot be opened.
  int load(const std::string& path);
  // Clears the dictionary and loads "ZhCNDictFile" in the data folder, building that file from
  // the word lists "zh_list" and "zh_listx" when it is missing: 0, or -1.
  int load();
  // Adds the records of the binary file at |path|: 0, or -1 on a corrupt record.
  int loadDict(const std::string& path);
  // Adds the records of a binary dictionary read from |in| up to its end: 0, or -1 on a
  // corrupt record.
  int loadDict(std::istream& in);
  // Writes every item with a reading as a binary file: 0, or -1 on a reading without a code.
  int saveDict(const std::string& path) const;
  // Adds the readings and words of a text word list: 0, or -1 when it cannot be opened.
  int loadEspeakDict(const std::string& path);

  // One symbol per code point of the UTF-8 |text|; a character without a reading, and every
  // byte that is not valid UTF-8, gives the blank symbol (empty text).
  std::vector<const ChSymbol*> lookup(std::string_view text) const;
  std::vector<const ChSymbol*> lookupInner(std::span<const ChCharacter> chars) const;
  // The symbol of the first character of |chars|, read as lookup reads it in context.
  const ChSymbol* lookupFirst(std::span<const ChCharacter> chars) const;
  // The number of characters of the longest listed word: lookupFirst reads no further.
  size_t longestWord() const { return mLongestWord; }
  // The symbol that stands for a character without a reading.
  const ChSymbol* blankSymbol() const { return &mBlankSymbol; }

 private:
  const ChDictItem* findItem(int32_t code) const;
  ChDictItem& itemFor(int32_t code);
  void clear();
  // The slot of a Mandarin symbol, or kSymbolSlotCount when its text is none.
  static int codeOf(const ChSymbol* symbol);
  void addEspeakLine(std::string_view line, int line_number);
  static const ChSymbol* slot(int code) { return &mSymbolArray[code]; }

  std::string mDataPath;
  std::vector<ChDictItem> mDictItems;
  std::map<int32_t, ChDictItem> mExtDictItems;
  // What is read at |pos|: the longest listed word starting there, or else (word null) the
  // character's own symbol.
  struct Match {
    const ChWord* word;
    const ChSymbol* symbol;
  };
  Match matchAt(std::span<const ChCharacter> chars, size_t pos) const;
  // Adds |word| to |list| and keeps the longest word length.
  void addWord(ChWordList& list, ChWord word);

  ChSymbol mBlankSymbol;
  size_t mLongestWord = 0;
};

}  // namespace Pdy
