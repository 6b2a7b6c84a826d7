#pragma once

#include <QByteArray>
#include <memory>
#include <string_view>
#include <vector>

#include "util/pinyin/pdy_ch_dictionary.h"
#include "util/pinyin/phone_table_reader.h"
#include "util/pinyin/pinyin_service.h"
#include "util/pinyin/short_key_index.h"

namespace cantiva {

// One published state of the lyric tables: whatever of the dictionary, the syllable-to-phone
// table and the phone set was loaded so far, never changed once built. The toneless syllable,
// the phones and the phone ids of every symbol slot are worked out when the state is built,
// so that converting a character looks nothing up by name.
class PinyinSnapshot {
 public:
  PinyinSnapshot() : PinyinSnapshot(nullptr, nullptr, nullptr) {}
  // |phone_rows| and |id_rows| in load order; the first row of a key wins.
  PinyinSnapshot(std::shared_ptr<const Pdy::PdyChDictionary> dictionary,
                 std::shared_ptr<const PhoneRows> phone_rows,
                 std::shared_ptr<const IdRows> id_rows);

  const std::shared_ptr<const Pdy::PdyChDictionary>& dictionary() const { return dictionary_; }
  const std::shared_ptr<const PhoneRows>& phone_rows() const { return phone_rows_; }
  const std::shared_ptr<const IdRows>& id_rows() const { return id_rows_; }

  PhoneNames ToPhone(std::string_view syllable) const;
  PhoneIds ToID(const PhoneNames& phones) const;
  // ToID(ToPhone(syllable)).
  PhoneIds SyllableIds(std::string_view syllable) const;

  // The reading of |symbol| without its tone digit ("zhong1" gives "zhong"); empty for the
  // blank symbol and empty slots.
  static const QByteArray& SyllableOf(const Pdy::ChSymbol* symbol);
  // ToID(ToPhone(SyllableOf(symbol))).
  const PhoneIds& IdsOf(const Pdy::ChSymbol* symbol) const;

 private:
  std::shared_ptr<const Pdy::PdyChDictionary> dictionary_;
  struct Phones {
    PhoneNames names;
    PhoneIds ids;
  };

  std::shared_ptr<const PhoneRows> phone_rows_;
  std::shared_ptr<const IdRows> id_rows_;
  ShortKeyIndex<int32_t> ids_by_phone_;
  ShortKeyIndex<Phones> phones_by_syllable_;
  PhoneIds unlisted_ids_{};
  // One entry per symbol slot, then one for the blank symbol.
  std::vector<PhoneIds> slot_ids_;
};

}  // namespace cantiva
