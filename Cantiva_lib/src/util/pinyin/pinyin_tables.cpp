/*
 * Converts lyric text to syllables, phones and ids from one immutable snapshot of the tables, and
 * swaps in a new snapshot whenever a table is loaded. A loader parses its input first, then locks
 * publishing_, carries over the parts it does not change and publishes the result. Conversions
 * take no lock: each reads its tables from the snapshot that current() returned. Text goes through
 * the dictionary to a symbol, which the snapshot turns into a syllable or ids, while typed
 * syllables skip the dictionary.
 */
#include "util/pinyin/pinyin_tables.h"

#include <glog/logging.h>

#include <QFile>
#include <QVarLengthArray>
#include <algorithm>
#include <iterator>
#include <sstream>
#include <string>
#include <utility>

#include "util/pinyin/phone_table_reader.h"

namespace cantiva {
namespace {

const char kPhoneMapResource[] = ":/dict/sr_phone2tts.xml";
const char kPhoneSetResource[] = ":/dict/phone_set.xml";
const char kDictionaryResource[] = ":/dict/ZhCNDictFile";

// |rows| after a copy of |current|; the tables keep the first row of a key, so an existing key
// keeps its value.
template <typename Rows>
std::shared_ptr<const Rows> Merged(const std::shared_ptr<const Rows>& current, Rows rows) {
  if (!current) return std::make_shared<const Rows>(std::move(rows));
  // Conversions may be reading the current rows at this moment, so they are copied and never
  // appended to in place.
  auto merged = std::make_shared<Rows>(*current);
  merged->insert(merged->end(), std::make_move_iterator(rows.begin()),
                 std::make_move_iterator(rows.end()));
  return merged;
}

// A syllable is plain ASCII; up to this many characters it is looked up without converting.
constexpr qsizetype kShortSyllable = 16;

// What QString::toUtf8 makes of a code unit that is half of no surrogate pair.
constexpr char32_t kUnpairedSurrogate = U'?';

}  // namespace

// Publishing an empty snapshot lets current() be dereferenced before any load, so no conversion
// has to check that pointer for null.
PinyinTables::PinyinTables() { Publish(std::make_unique<const PinyinSnapshot>()); }

void PinyinTables::Publish(std::unique_ptr<const PinyinSnapshot> snapshot) {
  // The release store pairs with the acquire load in current(), so a thread that sees the new
  // pointer also sees a fully built snapshot. Moving the unique_ptr afterwards leaves the object
  // where it is, so the raw pointer stays valid.
  current_.store(snapshot.get(), std::memory_order_release);
  published_.push_back(std::move(snapshot));
}

bool PinyinTables::InitPhone(QFile& file) {
  std::optional<PhoneRows> rows = ReadPhoneMapRows(file);
  if (!rows) return false;
  std::lock_guard lock(publishing_);
  // Read under the lock: two loaders starting from the same snapshot would each publish without
  // the other's table, and the later one would win.
  const PinyinSnapshot& now = current();
  Publish(std::make_unique<const PinyinSnapshot>(
      now.dictionary(), Merged(now.phone_rows(), std::move(*rows)), now.id_rows()));
  return true;
}

bool PinyinTables::InitID(QFile& file) {
  std::optional<IdRows> rows = ReadPhoneSetRows(file);
  if (!rows) return false;
  std::lock_guard lock(publishing_);
  const PinyinSnapshot& now = current();
  Publish(std::make_unique<const PinyinSnapshot>(now.dictionary(), now.phone_rows(),
                                                 Merged(now.id_rows(), std::move(*rows))));
  return true;
}

// Unlike the two loaders above, this replaces the dictionary instead of merging into it. When the
// resource cannot be opened, an empty dictionary is still published, so conversions then take the
// normal lookup path and not the null one.
bool PinyinTables::InitPinyinDirectory() {
  auto dictionary = std::make_shared<Pdy::PdyChDictionary>();
  QFile resource(QString::fromLatin1(kDictionaryResource));
  const bool opened = resource.open(QIODevice::ReadOnly);
  if (opened) {
    const QByteArray bytes = resource.readAll();
    std::istringstream in(std::string(bytes.constData(), static_cast<size_t>(bytes.size())));
    dictionary->loadDict(in);
  } else {
    LOG(ERROR) << "Open dictionary resource failed";
  }
  std::lock_guard lock(publishing_);
  const PinyinSnapshot& now = current();
  Publish(std::make_unique<const PinyinSnapshot>(std::move(dictionary), now.phone_rows(),
                                                 now.id_rows()));
  return opened;
}

void PinyinTables::LoadBuiltIn() {
  QFile phone_map(QString::fromLatin1(kPhoneMapResource));
  InitPhone(phone_map);
  QFile phone_set(QString::fromLatin1(kPhoneSetResource));
  InitID(phone_set);
  InitPinyinDirectory();
  // Set last, so a thread that sees ready() return true also sees the snapshots published above.
  // The loaders' results are not examined: ready means that loading has finished, not that each
  // table was filled.
  ready_.store(true, std::memory_order_release);
}

QList<QByteArray> PinyinTables::Translate(const QString& text) const {
  const std::shared_ptr<const Pdy::PdyChDictionary>& dictionary = current().dictionary();
  QList<QByteArray> syllables;
  if (!dictionary) {
    // Not loaded yet: the answer of an empty dictionary, one empty syllable per character.
    syllables.resize(static_cast<qsizetype>(text.toUcs4().size()));
    return syllables;
  }
  const QByteArray utf8 = text.toUtf8();
  const std::vector<const Pdy::ChSymbol*> symbols =
      dictionary->lookup(std::string_view(utf8.constData(), utf8.size()));
  syllables.reserve(static_cast<qsizetype>(symbols.size()));
  for (const Pdy::ChSymbol* symbol : symbols) {
    syllables.append(PinyinSnapshot::SyllableOf(symbol));
  }
  return syllables;
}

const Pdy::ChSymbol* PinyinTables::FirstSymbol(const Pdy::PdyChDictionary& dictionary,
                                               const QString& text) {
  // Only the longest listed word can reach into the text, so no more of it is decoded.
  const size_t wanted = std::max<size_t>(dictionary.longestWord(), 1);
  QVarLengthArray<Pdy::ChCharacter, 16> chars;
  for (qsizetype i = 0; i < text.size() && static_cast<size_t>(chars.size()) < wanted; ++i) {
    const QChar unit = text[i];
    char32_t code = unit.unicode();
    if (unit.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
      // The extra ++i consumes the low half: D840 DC00 becomes the single character U+20000, and
      // the loop goes on after both units.
      code = QChar::surrogateToUcs4(unit, text[++i]);
    } else if (unit.isSurrogate()) {
      // Using the same replacement as toUtf8 keeps this path in step with Translate, which looks
      // up the UTF-8 form of the text.
      code = kUnpairedSurrogate;
    }
    chars.append(Pdy::ChCharacter{static_cast<int32_t>(code), nullptr});
  }
  return dictionary.lookupFirst(std::span<const Pdy::ChCharacter>(chars.data(), chars.size()));
}

QByteArray PinyinTables::ToPinyin(const QString& text) const {
  const std::shared_ptr<const Pdy::PdyChDictionary>& dictionary = current().dictionary();
  if (text.isEmpty() || !dictionary) return {};
  return PinyinSnapshot::SyllableOf(FirstSymbol(*dictionary, text));
}

PhoneIds PinyinTables::Hanzi2ID(const QString& text) const {
  const PinyinSnapshot& tables = current();
  if (text.isEmpty() || !tables.dictionary()) return tables.IdsOf(nullptr);
  return tables.IdsOf(FirstSymbol(*tables.dictionary(), text));
}

PhoneIds PinyinTables::Pinyin2ID(const QString& syllable) const {
  const PinyinSnapshot& tables = current();
  char ascii[kShortSyllable];
  const qsizetype length = syllable.size();
  // Testing the length first keeps the loop inside the 16-byte buffer; a syllable of 17 characters
  // goes straight to the UTF-8 path.
  bool plain = length <= kShortSyllable;
  for (qsizetype i = 0; plain && i < length; ++i) {
    // ASCII has the same bytes in UTF-8, so both paths produce the same key. The first other
    // character ends the loop, and the partly filled buffer is then ignored.
    plain = syllable[i].unicode() < 0x80;
    ascii[i] = static_cast<char>(syllable[i].unicode());
  }
  if (plain) return tables.SyllableIds(std::string_view(ascii, static_cast<size_t>(length)));
  const QByteArray utf8 = syllable.toUtf8();
  return tables.SyllableIds(std::string_view(utf8.constData(), static_cast<size_t>(utf8.size())));
}

PhoneNames PinyinTables::ToPhone(const QByteArray& syllable) const {
  return current().ToPhone(std::string_view(syllable.constData(), syllable.size()));
}

PhoneIds PinyinTables::ToID(const PhoneNames& phones) const { return current().ToID(phones); }

}  // namespace cantiva
