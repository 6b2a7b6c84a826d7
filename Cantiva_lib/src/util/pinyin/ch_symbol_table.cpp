/*
 * Builds the table of syllable readings at compile time and finds the slot of a Mandarin reading.
 * BuildSymbolTable sends both base lists through a SlotFiller, so a symbol code follows purely
 * from list order and tone, and inserting or moving a base changes the codes after it. The
 * finished table is PdyChDictionary::mSymbolArray; ZH_PHash::in_word_set searches an index that is
 * made from its Mandarin part when first needed.
 */
#include <string_view>
#include <unordered_map>

#include "util/pinyin/ch_symbol.h"
#include "util/pinyin/pdy_ch_dictionary.h"

namespace Pdy {
namespace {

constexpr std::string_view kJyutpingBases[] = {
#include "util/pinyin/jyutping_bases.inc"
};
// Each base fills seven consecutive slots, so base i (from 0) with tone t lies at 7 * i + t - 1:
// the third base with tone 2 has slot 14 + 1 = 15.
constexpr int kJyutpingTones = 7;

// Base i with tone t lies at 5012 + 6 * i + t - 1 until the first extra entry shifts the rest:
// "ai" with tone 3 has slot 5012 + 6 + 2 = 5020.
constexpr std::string_view kMandarinBases[] = {
    "a",      "ai",   "an",    "ang",   "ao",     "ba",    "bai",    "ban",   "bang",  "bao",
    "bei",    "ben",  "beng",  "bi",    "bian",   "biao",  "bie",    "bin",   "bing",  "bo",
    "bu",     "ca",   "cai",   "can",   "cang",   "cao",   "ce",     "cen",   "ceng",  "cha",
    "chai",   "chan", "chang", "chao",  "che",    "chen",  "cheng",  "chi",   "chong", "chou",
    "chu",    "chua", "chuai", "chuan", "chuang", "chui",  "chun",   "chuo",  "ci",    "cong",
    "cou",    "cu",   "cuan",  "cui",   "cun",    "cuo",   "da",     "dai",   "dan",   "dang",
    "dao",    "de",   "dei",   "den",   "deng",   "di",    "dia",    "dian",  "diao",  "die",
    "ding",   "diu",  "dong",  "dou",   "du",     "duan",  "dui",    "dun",   "duo",   "e",
    "ei",     "en",   "eng",   "er",    "fa",     "fan",   "fang",   "fei",   "fen",   "feng",
    "fo",     "fou",  "fu",    "ga",    "gai",    "gan",   "gang",   "gao",   "ge",    "gei",
    "gen",    "geng", "gong",  "gou",   "gu",     "gua",   "guai",   "guan",  "guang", "gui",
    "gun",    "guo",  "ha",    "hai",   "han",    "hang",  "hao",    "he",    "hei",   "hen",
    "heng",   "hong", "hou",   "hu",    "hua",    "huai",  "huan",   "huang", "hui",   "hun",
    "huo",    "ji",   "jia",   "jian",  "jiang",  "jiao",  "jie",    "jin",   "jing",  "jiong",
    "jiu",    "ju",   "juan",  "jue",   "jun",    "ka",    "kai",    "kan",   "kang",  "kao",
    "ke",     "kei",  "ken",   "keng",  "kong",   "kou",   "ku",     "kua",   "kuai",  "kuan",
    "kuang",  "kui",  "kun",   "kuo",   "la",     "lai",   "lan",    "lang",  "lao",   "le",
    "lei",    "leng", "li",    "lia",   "lian",   "liang", "liao",   "lie",   "lin",   "ling",
    "liu",    "lo",   "long",  "lou",   "lu",     "luan",  "lun",    "luo",   "lv",    "lve",
    "ma",     "mai",  "man",   "mang",  "mao",    "me",    "mei",    "men",   "meng",  "mi",
    "mian",   "miao", "mie",   "min",   "ming",   "miu",   "mo",     "mou",   "mu",    "na",
    "nai",    "nan",  "nang",  "nao",   "ne",     "nei",   "nen",    "neng",  "ng",    "ni",
    "nia",    "nian", "niang", "niao",  "nie",    "nin",   "ning",   "niu",   "nong",  "nou",
    "nu",     "nuan", "nuo",   "nv",    "nve",    "o",     "ou",     "pa",    "pai",   "pan",
    "pang",   "pao",  "pei",   "pen",   "peng",   "pi",    "pian",   "piao",  "pie",   "pin",
    "ping",   "po",   "pou",   "pu",    "qi",     "qia",   "qian",   "qiang", "qiao",  "qie",
    "qin",    "qing", "qiong", "qiu",   "qu",     "quan",  "que",    "qun",   "ran",   "rang",
    "rao",    "re",   "ren",   "reng",  "ri",     "rong",  "rou",    "ru",    "rua",   "ruan",
    "rui",    "run",  "ruo",   "sa",    "sai",    "san",   "sang",   "sao",   "se",    "sen",
    "seng",   "sha",  "shai",  "shan",  "shang",  "shao",  "she",    "shei",  "shen",  "sheng",
    "shi",    "shou", "shu",   "shua",  "shuai",  "shuan", "shuang", "shui",  "shun",  "shuo",
    "si",     "song", "sou",   "su",    "suan",   "sui",   "sun",    "suo",   "ta",    "tai",
    "tan",    "tang", "tao",   "te",    "teng",   "ti",    "tian",   "tiao",  "tie",   "ting",
    "tong",   "tou",  "tu",    "tuan",  "tui",    "tun",   "tuo",    "wa",    "wai",   "wan",
    "wang",   "wei",  "wen",   "weng",  "wo",     "wu",    "xi",     "xia",   "xian",  "xiang",
    "xiao",   "xie",  "xin",   "xing",  "xiong",  "xiu",   "xu",     "xuan",  "xue",   "xun",
    "ya",     "yan",  "yang",  "yao",   "ye",     "yi",    "yin",    "ying",  "yo",    "yong",
    "you",    "yu",   "yuan",  "yue",   "yun",    "za",    "zai",    "zan",   "zang",  "zao",
    "ze",     "zei",  "zen",   "zeng",  "zha",    "zhai",  "zhan",   "zhang", "zhao",  "zhe",
    "zhei",   "zhen", "zheng", "zhi",   "zhong",  "zhou",  "zhu",    "zhua",  "zhuai", "zhuan",
    "zhuang", "zhui", "zhun",  "zhuo",  "zi",     "zong",  "zou",    "zu",    "zuan",  "zui",
    "zun",    "zuo",
};
constexpr int kMandarinTones = 6;

static_assert(std::size(kJyutpingBases) * kJyutpingTones == kFirstMandarinSlot);
// The 2 stands for "r5" and "shen2me5", which BuildSymbolTable adds beside the regular syllables:
// 412 * 6 + 2 = 2474.
static_assert(std::size(kMandarinBases) * kMandarinTones + 2 == kMandarinSlotCount);

// Writes readings into consecutive slots. It has no bounds checks because it runs in constant
// evaluation, where a write past the table or past a slot's text stops the build.
class SlotFiller {
 public:
  constexpr explicit SlotFiller(ChSymbolTable& table) : table_(table) {}

  constexpr void Put(std::string_view text) {
    // The table starts zeroed, so the characters left unwritten already end the text.
    for (size_t i = 0; i < text.size(); ++i) table_[next_].text[i] = text[i];
    ++next_;
  }
  constexpr void Put(std::string_view base, int tone) {
    for (size_t i = 0; i < base.size(); ++i) table_[next_].text[i] = base[i];
    // Yields one digit, so |tone| must stay within 0 to 9; "zhong" with tone 1 becomes "zhong1".
    table_[next_].text[base.size()] = static_cast<char>('0' + tone);
    ++next_;
  }
  constexpr int next() const { return next_; }

 private:
  ChSymbolTable& table_;
  int next_ = 0;
};

// The Cantonese bases must go first, since kFirstMandarinSlot counts on them filling slots 0 to
// 5011. Slots 7486 to 7999 are never written and stay empty.
constexpr ChSymbolTable BuildSymbolTable() {
  ChSymbolTable table{};
  SlotFiller filler(table);
  for (std::string_view base : kJyutpingBases) {
    for (int tone = 1; tone <= kJyutpingTones; ++tone) filler.Put(base, tone);
  }
  for (std::string_view base : kMandarinBases) {
    // The erhua suffix and the fused "shenme" sit among the plain syllables.
    if (base == "ran") filler.Put("r5");
    for (int tone = 1; tone <= kMandarinTones; ++tone) {
      filler.Put(base, tone);
      // Takes the slot right after "shen1". With "r5" already placed before "ran1", "shen2" and
      // all later readings lie two slots above the plain six-per-base position.
      if (base == "shen" && tone == 1) filler.Put("shen2me5");
    }
  }
  return table;
}

// Keys and names point into the static symbol table, which never moves.
using MandarinIndex = std::unordered_map<std::string_view, ZH_PHashEntry>;

// The index is built by the first caller; initialisation of a local static is thread-safe, and
// afterwards the map is only read.
const MandarinIndex& Mandarin() {
  static const MandarinIndex index = [] {
    MandarinIndex built;
    for (int code = kFirstMandarinSlot; code < kFirstMandarinSlot + kMandarinSlotCount; ++code) {
      // Has to be a reference: a copy would leave the key and the name pointing into a local that
      // ends with this pass.
      const ChSymbol& symbol = PdyChDictionary::mSymbolArray[code];
      built.emplace(symbol.view(), ZH_PHashEntry{symbol.text, code});
    }
    return built;
  }();
  return index;
}

}  // namespace

// With constinit the table is complete before any code runs, so static initialisers in other
// source files can read it whatever their order.
constinit const ChSymbolTable PdyChDictionary::mSymbolArray = BuildSymbolTable();

const ZH_PHashEntry* ZH_PHash::in_word_set(const char* text, unsigned len) {
  // The shortest Mandarin readings, such as "a1" and "r5", have two bytes and the longest,
  // "shen2me5", has eight. Other lengths cannot match and return before the index is touched.
  if (len < 2 || len > ChSymbol::kMaxLength) return nullptr;
  const MandarinIndex& index = Mandarin();
  // The view takes its length from |len|, so |text| needs no terminating zero.
  auto found = index.find(std::string_view(text, len));
  // The pointer stays valid because the map never changes once built and its elements keep their
  // addresses.
  return found == index.end() ? nullptr : &found->second;
}

}  // namespace Pdy
