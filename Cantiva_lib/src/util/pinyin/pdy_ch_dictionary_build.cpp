// Producing the binary dictionary: the writer, the text word-list reader and the loader that
// builds the binary file from the word lists. The application itself only reads the binary.
#include <utf8.h>

#include <fstream>
#include <iostream>
#include <string>
#include <string_view>
#include <vector>

#include "util/pinyin/dict_record_io.h"
#include "util/pinyin/pdy_ch_dictionary.h"

namespace Pdy {
namespace {

constexpr std::string_view kDictFileName = "/ZhCNDictFile";
// Both lists are required and are read in this order, so a character's reading in the second
// replaces the one from the first.
constexpr std::string_view kWordListNames[] = {"/zh_list", "/zh_listx"};

// The carriage return counts as blank because getline strips only the line feed from a line that
// ends in both.
bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

std::string_view Trim(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  return text;
}

// Empty parts are kept, so two separators in a row give an empty part between them, and the result
// has at least one part even for empty text. addEspeakLine relies on both.
std::vector<std::string_view> Split(std::string_view text, char separator) {
  std::vector<std::string_view> parts;
  size_t start = 0;
  for (size_t at = text.find(separator); at != std::string_view::npos;
       at = text.find(separator, start)) {
    parts.push_back(text.substr(start, at - start));
    start = at + 1;
  }
  parts.push_back(text.substr(start));
  return parts;
}

// The code point of |text| when it is exactly one valid UTF-8 character, otherwise -1.
int32_t SingleCodePoint(std::string_view text) {
  // Empty text makes utf8::next throw as well, so it ends up as -1 like a malformed sequence.
  auto it = text.begin();
  try {
    const auto code = static_cast<int32_t>(utf8::next(it, text.end()));
    return it == text.end() ? code : -1;
  } catch (const utf8::exception&) {
    return -1;
  }
}

// A symbol token is a run of ASCII letters and digits; the symbol ends at its first digit.
const ZH_PHashEntry* FindSymbol(std::string_view token, int line_number) {
  size_t end = 0;
  while (end < token.size() &&
         ((token[end] >= 'a' && token[end] <= 'z') || (token[end] >= 'A' && token[end] <= 'Z'))) {
    ++end;
  }
  const ZH_PHashEntry* entry = nullptr;
  if (end > 0 && end < token.size() && token[end] >= '0' && token[end] <= '9') {
    // The digit is part of the key: for "zhong1" the scan stops at 5 and the first 6 characters
    // are looked up. Characters after that digit are ignored.
    entry = ZH_PHash::in_word_set(token.data(), static_cast<unsigned>(end + 1));
  }
  if (entry == nullptr) {
    std::cerr << "Unknown symbol " << token << " at line " << line_number << std::endl;
  }
  return entry;
}

void ReportBadLine(int line_number) {
  std::cerr << "Bad espeak dictionary format at line " << line_number << std::endl;
}

}  // namespace

int PdyChDictionary::codeOf(const ChSymbol* symbol) {
  const std::string_view text = symbol->view();
  const ZH_PHashEntry* entry = ZH_PHash::in_word_set(text.data(), text.size());
  return entry ? entry->code : kSymbolSlotCount;
}

// Collects the whole file in memory in the layout loadDict reads: code, symbol and word count,
// then for each word its length and the code and symbol of each member. A change to the order or
// width of a field has to be made in both places.
int PdyChDictionary::saveDict(const std::string& path) const {
  std::string bytes;
  auto append_symbol = [&bytes](const ChSymbol* symbol) {
    const int code = codeOf(symbol);
    if (code >= kSymbolSlotCount) {
      std::cerr << "symbol code out of range: " << code << std::endl;
      return false;
    }
    AppendU16(bytes, static_cast<uint16_t>(code));
    return true;
  };
  auto append_item = [&](const ChDictItem& item) {
    // A skipped item reports success so that the loops below go on; false is kept for a symbol
    // without a code, which ends the save before the file is opened.
    if (item.character.code == 0 || item.character.symbol == nullptr) return true;
    AppendCode(bytes, item.character.code);
    if (!append_symbol(item.character.symbol)) return false;
    AppendU16(bytes, static_cast<uint16_t>(item.wordList ? item.wordList->size() : 0));
    if (!item.wordList) return true;
    for (const ChWord& word : item.wordList->words()) {
      AppendU16(bytes, static_cast<uint16_t>(word.size()));
      for (const ChCharacter& member : word) {
        AppendCode(bytes, member.code);
        if (!append_symbol(member.symbol)) return false;
      }
    }
    return true;
  };
  for (const ChDictItem& item : mDictItems) {
    if (!append_item(item)) return -1;
  }
  for (const auto& [code, item] : mExtDictItems) {
    if (!append_item(item)) return -1;
  }
  // Written only once complete, so a failed write never leaves half a dictionary behind.
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  // Closing flushes the buffered bytes, so the stream is tested only afterwards. The one test then
  // covers a failed open, write or flush.
  out.close();
  if (!out) {
    std::cerr << "Cannot write dictionary file: " << path << std::endl;
    return -1;
  }
  return 0;
}

int PdyChDictionary::loadEspeakDict(const std::string& path) {
  std::ifstream in(path);
  if (!in.is_open()) return -1;
  std::string line;
  for (int line_number = 1; std::getline(in, line); ++line_number) {
    // A line that cannot be used is reported and skipped, and the lines after it are still read.
    addEspeakLine(line, line_number);
  }
  return 0;
}

// Takes the two line forms apart: a parenthesized word with one symbol per member, such as "(长 大)
// zhang3|da4", and a single character with its reading, such as "大 da4". Nothing is stored until
// the whole line has been accepted.
void PdyChDictionary::addEspeakLine(std::string_view line, int line_number) {
  if (Trim(line).empty() || line.starts_with("_") || line.starts_with("//")) return;
  if (line.starts_with("(")) {
    const size_t close = line.find(')');
    if (close == std::string_view::npos) return ReportBadLine(line_number);
    const std::vector<std::string_view> members = Split(line.substr(1, close - 1), ' ');
    const std::vector<std::string_view> tokens = Split(Trim(line.substr(close + 1)), '|');
    // The length test stands before the blank test because line[close + 1] does not exist when the
    // parenthesis ends the line.
    if (members.size() != tokens.size() || line.size() == close + 1 || !IsBlank(line[close + 1])) {
      return ReportBadLine(line_number);
    }
    ChWord word;
    for (size_t i = 0; i < members.size(); ++i) {
      const int32_t code = SingleCodePoint(members[i]);
      if (code < 0) return ReportBadLine(line_number);
      const ZH_PHashEntry* entry = FindSymbol(tokens[i], line_number);
      if (entry == nullptr) return;
      word.push_back(ChCharacter{code, slot(entry->code)});
    }
    // A word is filed under its first character, where matchAt looks for it. The word has a front
    // here, since Split gives at least one member and a member that is no single character has
    // already ended the line.
    ChDictItem& item = itemFor(word.front().code);
    if (!item.wordList) item.wordList = std::make_unique<ChWordList>();
    addWord(*item.wordList, std::move(word));
    return;
  }
  const size_t blank = line.find_first_of(" \t");
  if (blank == std::string_view::npos) return ReportBadLine(line_number);
  const int32_t code = SingleCodePoint(line.substr(0, blank));
  const std::string_view token = Trim(line.substr(blank));
  // A line that starts with a blank leaves an empty character part and is refused here, as is a
  // token that holds several readings.
  if (code < 0 || token.empty() || token.find_first_of(" \t|") != std::string_view::npos) {
    return ReportBadLine(line_number);
  }
  const ZH_PHashEntry* entry = FindSymbol(token, line_number);
  if (entry == nullptr) return;
  // A later line for the same character replaces its reading, while words add up in the
  // character's list.
  itemFor(code).character.symbol = slot(entry->code);
}

int PdyChDictionary::load() {
  clear();
  const std::string dict_path = mDataPath + std::string(kDictFileName);
  // An existing binary file is used without looking at the word lists, so edits to the lists take
  // effect only after that file is removed.
  if (std::ifstream(dict_path, std::ios::binary).is_open()) {
    loadDict(dict_path);
    return 0;
  }
  for (std::string_view name : kWordListNames) {
    const std::string list_path = mDataPath + std::string(name);
    if (loadEspeakDict(list_path) != 0) {
      std::cerr << "Fail to load espeak dictionary: " << list_path << std::endl;
      return -1;
    }
  }
  // The dictionary in memory is already filled at this point; -1 here means that the binary file
  // could not be produced.
  return saveDict(dict_path);
}

}  // namespace Pdy
