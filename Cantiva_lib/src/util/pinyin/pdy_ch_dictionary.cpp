/*
 * Fills a table of characters with readings and word lists from binary records, then turns text
 * into symbols by walking it from left to right. Loading goes through itemFor, which creates
 * entries, while lookups go through findItem, which only searches. lookupInner and lookupFirst
 * share matchAt, so both settle a position the same way. Results point into the static symbol
 * table or at this dictionary's blank symbol, so a result with blanks must not outlive the
 * dictionary.
 */
#include "util/pinyin/pdy_ch_dictionary.h"

#include <utf8.h>

#include <algorithm>
#include <fstream>
#include <utility>

#include "util/pinyin/dict_record_io.h"

namespace Pdy {

PdyChDictionary::PdyChDictionary() : mDictItems(kItemCount) {}

PdyChDictionary::PdyChDictionary(std::string path) : PdyChDictionary() { init(std::move(path)); }

void PdyChDictionary::init(std::string path) { mDataPath = std::move(path); }

void PdyChDictionary::clear() {
  for (ChDictItem& item : mDictItems) {
    // The code stays in the item; a null symbol is enough to make matchAt and saveDict treat the
    // character as having no reading.
    item.character.symbol = nullptr;
    item.wordList.reset();
  }
  mExtDictItems.clear();
  mLongestWord = 0;
}

const ChDictItem* PdyChDictionary::findItem(int32_t code) const {
  if (code < 0) return nullptr;
  if (code < kItemCount) return &mDictItems[code];
  auto found = mExtDictItems.find(code);
  return found == mExtDictItems.end() ? nullptr : &found->second;
}

ChDictItem& PdyChDictionary::itemFor(int32_t code) {
  ChDictItem& item = code >= 0 && code < kItemCount ? mDictItems[code] : mExtDictItems[code];
  // saveDict sees only the item and skips code 0, so the code has to be stored with it.
  item.character.code = code;
  return item;
}

int PdyChDictionary::load(const std::string& path) {
  clear();
  if (!std::ifstream(path, std::ios::binary).is_open()) return -1;
  loadDict(path);
  return 0;
}

int PdyChDictionary::loadDict(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in.is_open()) return 0;
  return loadDict(in);
}

int PdyChDictionary::loadDict(std::istream& in) {
  DictReader reader(in);
  while (reader.startRecord()) {
    const int32_t code = reader.readCode();
    const int symbol = reader.readU16();
    const int wordCount = reader.readU16();
    // Must come before slot(), which indexes the symbol table without a check. Records read before
    // a corrupt one stay loaded.
    if (!reader.checkSymbol(symbol, DictReader::kRecordSymbolLine)) return -1;
    ChDictItem& item = itemFor(code);
    item.character.symbol = slot(symbol);
    if (wordCount == 0) continue;
    auto words = std::make_unique<ChWordList>();
    for (int w = 0; w < wordCount; ++w) {
      const int length = reader.readU16();
      ChWord word;
      word.reserve(static_cast<size_t>(length));
      for (int i = 0; i < length; ++i) {
        const int32_t member = reader.readCode();
        const int member_symbol = reader.readU16();
        if (!reader.checkSymbol(member_symbol, DictReader::kWordSymbolLine)) return -1;
        word.push_back(ChCharacter{member, slot(member_symbol)});
      }
      addWord(*words, std::move(word));
    }
    // Attached only when all its words have been read. It replaces an earlier list of the
    // character, whereas a record with no words leaves that list in place.
    item.wordList = std::move(words);
  }
  return 0;
}

std::vector<const ChSymbol*> PdyChDictionary::lookup(std::string_view text) const {
  std::vector<ChCharacter> chars;
  auto it = text.begin();
  while (it != text.end()) {
    auto start = it;
    try {
      chars.push_back(ChCharacter{static_cast<int32_t>(utf8::next(it, text.end())), nullptr});
    } catch (const utf8::exception&) {
      // A byte that starts no valid sequence is a character without a reading.
      chars.push_back(ChCharacter{-1, nullptr});
      // Resuming one byte on guarantees progress: a three-byte character cut after two bytes gives
      // two entries without a reading.
      it = start + 1;
    }
  }
  return lookupInner(chars);
}

void PdyChDictionary::addWord(ChWordList& list, ChWord word) {
  // The size has to be read before the word is moved away.
  mLongestWord = std::max(mLongestWord, word.size());
  list.add(std::move(word));
}

PdyChDictionary::Match PdyChDictionary::matchAt(std::span<const ChCharacter> chars,
                                                size_t pos) const {
  const ChDictItem* item = findItem(chars[pos].code);
  if (item == nullptr) return {nullptr, &mBlankSymbol};
  const ChWord* word = item->wordList ? item->wordList->longestMatch(chars, pos) : nullptr;
  // An item can exist for its words alone and have no symbol of its own.
  return {word, item->character.symbol ? item->character.symbol : &mBlankSymbol};
}

std::vector<const ChSymbol*> PdyChDictionary::lookupInner(
    std::span<const ChCharacter> chars) const {
  std::vector<const ChSymbol*> result;
  result.reserve(chars.size());
  size_t pos = 0;
  while (pos < chars.size()) {
    const Match match = matchAt(chars, pos);
    if (match.word == nullptr) {
      result.push_back(match.symbol);
      ++pos;
      continue;
    }
    for (const ChCharacter& member : *match.word) result.push_back(member.symbol);
    // Characters inside a matched word start no match of their own: a three-character word at 2
    // adds three symbols and the walk goes on at 5.
    pos += match.word->size();
  }
  return result;
}

const ChSymbol* PdyChDictionary::lookupFirst(std::span<const ChCharacter> chars) const {
  if (chars.empty()) return &mBlankSymbol;
  const Match match = matchAt(chars, 0);
  return match.word ? match.word->front().symbol : match.symbol;
}

}  // namespace Pdy
