#pragma once

#include <array>
#include <cstring>
#include <string_view>

namespace Pdy {

// One slot of the syllable symbol table: the text of one reading ("zhong1"), or an empty text
// for a slot without a reading. Symbol references point at slots and are never freed.
struct ChSymbol {
  static constexpr int kMaxLength = 8;
  char text[kMaxLength + 1] = {};

  std::string_view view() const { return {text, ::strnlen(text, sizeof text)}; }
  bool empty() const { return text[0] == '\0'; }
};

inline constexpr int kSymbolSlotCount = 8000;
// Slots 0 to 5011 hold the Cantonese readings, 5012 to 7485 the Mandarin ones.
inline constexpr int kFirstMandarinSlot = 5012;
inline constexpr int kMandarinSlotCount = 2474;

using ChSymbolTable = std::array<ChSymbol, kSymbolSlotCount>;

// Exact lookup from the text of a Mandarin symbol to its slot (symbol code).
struct ZH_PHashEntry {
  const char* name;
  int code;
};

class ZH_PHash {
 public:
  // The entry of the Mandarin symbol |text| of |len| bytes, or null when there is none.
  static const ZH_PHashEntry* in_word_set(const char* text, unsigned len);
};

}  // namespace Pdy
