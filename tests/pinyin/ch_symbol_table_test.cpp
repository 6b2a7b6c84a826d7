/*
 * Pins the symbol table and the hash that leads from a symbol's text back to its slot. The first
 * test fixes slot numbers and the borders of the Mandarin range; the second goes through that
 * range and expects text and code to agree both ways, then tries texts that must not be found.
 */
#include <gtest/gtest.h>

#include "util/pinyin/ch_symbol.h"
#include "util/pinyin/pdy_ch_dictionary.h"

namespace Pdy {
namespace {

const ChSymbolTable& Slots() { return PdyChDictionary::mSymbolArray; }

TEST(ChSymbolTableTest, MandarinSlotsSitWhereStoredFilesExpectThem) {
  const struct {
    int code;
    const char* text;
  } cases[] = {
      {5012, "a1"},    {5017, "a6"},   {5018, "ai1"},   {6619, "qun6"},
      {6620, "r5"},    {6621, "ran1"}, {6801, "shen1"}, {6802, "shen2me5"},
      {6803, "shen2"}, {7484, "zuo5"}, {7485, "zuo6"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Slots()[c.code].view(), c.text) << c.code;
  }
  // The slot just before the Mandarin range is filled and 7486, just after it, is empty, so a
  // shift by one shows at either end.
  EXPECT_FALSE(Slots()[kFirstMandarinSlot - 1].empty());
  EXPECT_TRUE(Slots()[7486].empty());
  EXPECT_TRUE(Slots()[kSymbolSlotCount - 1].empty());
}

TEST(ChSymbolTableTest, HashFindsEveryMandarinSymbolAndNothingElse) {
  for (int code = kFirstMandarinSlot; code < kFirstMandarinSlot + kMandarinSlotCount; ++code) {
    const ChSymbol& symbol = Slots()[code];
    const ZH_PHashEntry* entry = ZH_PHash::in_word_set(symbol.text, symbol.view().size());
    // Asserted, not just expected, because the entry is dereferenced next.
    ASSERT_NE(entry, nullptr) << symbol.text;
    EXPECT_EQ(entry->code, code);
    EXPECT_STREQ(entry->name, symbol.text);
  }
  const ChSymbol& cantonese = Slots()[kFirstMandarinSlot - 1];
  EXPECT_EQ(cantonese.view(), "zyut7");
  EXPECT_EQ(ZH_PHash::in_word_set(cantonese.text, cantonese.view().size()), nullptr);
  // A syllable without its tone digit is not a symbol.
  EXPECT_EQ(ZH_PHash::in_word_set("zhong", 5), nullptr);
  EXPECT_EQ(ZH_PHash::in_word_set("a", 1), nullptr);
  EXPECT_EQ(ZH_PHash::in_word_set("zhuang1x", 9), nullptr);
  // The length decides what is looked up: only the first six characters, "zhong1", count, so the
  // text need not end there.
  EXPECT_NE(ZH_PHash::in_word_set("zhong1 and more", 6), nullptr);
}

}  // namespace
}  // namespace Pdy
