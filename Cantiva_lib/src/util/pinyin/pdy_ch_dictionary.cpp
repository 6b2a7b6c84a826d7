#include "util/pinyin/pdy_ch_dictionary.h"

#include <utf8.h>

#include <fstream>
#include <utility>

#include "util/pinyin/dict_record_io.h"

namespace Pdy {

PdyChDictionary::PdyChDictionary() : mDictItems(kItemCount) {}

PdyChDictionary::PdyChDictionary(std::string path) : PdyChDictionary() { init(std::move(path)); }

void PdyChDictionary::init(std::string path) { mDataPath = std::move(path); }

void PdyChDictionary::clear() {
  for (ChDictItem& item : mDictItems) {
    item.character.symbol = nullptr;
    item.wordList.reset();
  }
  mExtDictItems.clear();
}

const ChDictItem* PdyChDictionary::findItem(int32_t code) const {
  if (code < 0) return nullptr;
  if (code < kItemCount) return &mDictItems[code];
  auto found = mExtDictItems.find(code);
  return found == mExtDictItems.end() ? nullptr : &found->second;
}

ChDictItem& PdyChDictionary::itemFor(int32_t code) {
  ChDictItem& item = code >= 0 && code < kItemCount ? mDictItems[code] : mExtDictItems[code];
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
    if (!reader.checkSymbol(symbol, DictReader::kRecordSymbolLine)) return -1;
    ChDictItem& item = itemFor(code);
    item.character.symbol = slot(symbol);
    if (wordCount == 0) continue;
    auto words = std::make_unique<std::vector<ChWord>>(wordCount);
    for (ChWord& word : *words) {
      const int length = reader.readU16();
      for (int i = 0; i < length; ++i) {
        const int32_t member = reader.readCode();
        const int member_symbol = reader.readU16();
        if (!reader.checkSymbol(member_symbol, DictReader::kWordSymbolLine)) return -1;
        word.push_back(ChCharacter{member, slot(member_symbol)});
      }
    }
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
      it = start + 1;
    }
  }
  return lookupInner(chars);
}

std::vector<const ChSymbol*> PdyChDictionary::lookupInner(
    const std::vector<ChCharacter>& chars) const {
  std::vector<const ChSymbol*> result;
  result.reserve(chars.size());
  size_t pos = 0;
  while (pos < chars.size()) {
    const ChDictItem* item = findItem(chars[pos].code);
    if (item == nullptr) {
      result.push_back(&mBlankSymbol);
      ++pos;
      continue;
    }
    const ChWord* best = nullptr;
    if (item->wordList) {
      for (const ChWord& word : *item->wordList) {
        const size_t best_length = best ? best->size() : 0;
        if (word.size() <= best_length || pos + word.size() > chars.size()) continue;
        bool matches = true;
        for (size_t i = 1; i < word.size() && matches; ++i) {
          matches = word[i].code == chars[pos + i].code;
        }
        if (matches) best = &word;
      }
    }
    if (best == nullptr) {
      result.push_back(item->character.symbol ? item->character.symbol : &mBlankSymbol);
      ++pos;
      continue;
    }
    for (const ChCharacter& member : *best) result.push_back(member.symbol);
    pos += best->size();
  }
  return result;
}

}  // namespace Pdy
