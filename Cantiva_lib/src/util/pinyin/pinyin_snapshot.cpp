/*
 * Works out the syllable and phone ids of every symbol slot up front, so that converting a symbol
 * is address arithmetic and an array access. Syllables depend only on the static symbol table and
 * are shared by all snapshots; ids depend on the loaded rows and belong to one snapshot.
 */
#include "util/pinyin/pinyin_snapshot.h"

#include <cstdint>
#include <utility>

#include "util/pinyin/phone_name_pool.h"

namespace cantiva {
namespace {

using Pdy::ChSymbol;
using Pdy::kSymbolSlotCount;

// The slot of |symbol| in the symbol table, or kSymbolSlotCount for any symbol outside it
// (the blank symbol).
size_t SlotOf(const ChSymbol* symbol) {
  const auto& table = Pdy::PdyChDictionary::mSymbolArray;
  // Unsigned subtraction wraps for an address below the table, so the single comparison that
  // follows rejects symbols on either side of it.
  const uintptr_t offset =
      reinterpret_cast<uintptr_t>(symbol) - reinterpret_cast<uintptr_t>(table.data());
  return offset < sizeof(table) ? offset / sizeof(ChSymbol) : kSymbolSlotCount;
}

const std::vector<QByteArray>& SlotSyllables() {
  static const std::vector<QByteArray> syllables = [] {
    // The extra last entry stays empty; it is the one SlotOf selects for a symbol outside the
    // table.
    std::vector<QByteArray> built(kSymbolSlotCount + 1);
    for (size_t slot = 0; slot < kSymbolSlotCount; ++slot) {
      const std::string_view reading = Pdy::PdyChDictionary::mSymbolArray[slot].view();
      // The reading ends with its tone digit, which the syllable drops.
      if (!reading.empty()) built[slot] = QByteArray(reading.data(), reading.size() - 1);
    }
    return built;
  }();
  return syllables;
}

}  // namespace

PinyinSnapshot::PinyinSnapshot(std::shared_ptr<const Pdy::PdyChDictionary> dictionary,
                               std::shared_ptr<const PhoneRows> phone_rows,
                               std::shared_ptr<const IdRows> id_rows)
    : dictionary_(std::move(dictionary)),
      phone_rows_(std::move(phone_rows)),
      id_rows_(std::move(id_rows)) {
  // The order of the steps matters: ToID reads this index, the phone rows below need ToID, and the
  // slot ids at the end need both the phone index and unlisted_ids_.
  if (id_rows_) ids_by_phone_ = ShortKeyIndex<int32_t>(*id_rows_);
  // Computed once, so that SyllableIds answers for an unlisted syllable exactly as ToID would for
  // empty phone names.
  unlisted_ids_ = ToID(PhoneNames{});
  if (phone_rows_) {
    std::vector<std::pair<QByteArray, Phones>> rows;
    rows.reserve(phone_rows_->size());
    for (const auto& [syllable, names] : *phone_rows_) {
      PhoneNames pooled;
      for (size_t i = 0; i < names.size(); ++i) pooled[i] = PooledPhoneName(names[i]);
      rows.emplace_back(syllable, Phones{pooled, ToID(names)});
    }
    phones_by_syllable_ = ShortKeyIndex<Phones>(rows);
  }
  const std::vector<QByteArray>& syllables = SlotSyllables();
  slot_ids_.reserve(syllables.size());
  for (const QByteArray& syllable : syllables) {
    // Follows the order of SlotSyllables, including its extra last entry, so that one SlotOf
    // result indexes both.
    slot_ids_.push_back(SyllableIds(std::string_view(syllable.constData(), syllable.size())));
  }
}

PhoneNames PinyinSnapshot::ToPhone(std::string_view syllable) const {
  const Phones* found = phones_by_syllable_.find(syllable);
  return found ? found->names : PhoneNames{};
}

PhoneIds PinyinSnapshot::ToID(const PhoneNames& phones) const {
  PhoneIds ids{};
  for (size_t i = 0; i < phones.size(); ++i) {
    const int32_t* found = ids_by_phone_.find(phones[i]);
    ids[i] = found ? *found : 0;
  }
  return ids;
}

PhoneIds PinyinSnapshot::SyllableIds(std::string_view syllable) const {
  const Phones* found = phones_by_syllable_.find(syllable);
  return found ? found->ids : unlisted_ids_;
}

const QByteArray& PinyinSnapshot::SyllableOf(const ChSymbol* symbol) {
  return SlotSyllables()[SlotOf(symbol)];
}

// The reference points into this snapshot and lasts only as long as it does, unlike the one from
// SyllableOf.
const PhoneIds& PinyinSnapshot::IdsOf(const ChSymbol* symbol) const {
  return slot_ids_[SlotOf(symbol)];
}

}  // namespace cantiva
