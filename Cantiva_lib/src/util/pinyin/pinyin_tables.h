#pragma once

#include <QByteArray>
#include <QFile>
#include <atomic>
#include <map>
#include <memory>

#include "util/pinyin/pdy_ch_dictionary.h"
#include "util/pinyin/pinyin_service.h"

namespace cantiva {

// The lyric conversion over the three built-in tables: the character dictionary, the
// syllable-to-phone table and the phone set. Each table is built off to the side and then
// published whole, so conversions running while the tables load see either nothing (the
// empty answers) or a complete table, and never write into a table. The conversions are
// virtual so that a test's stand-in can answer them itself.
class PinyinTables : public PinyinService {
 public:
  using PhoneMap = std::map<QByteArray, PhoneNames>;
  using IdMap = std::map<QByteArray, int32_t>;

  // Loads the syllable-to-phone table (UTF-16 XML); the first row of a syllable wins.
  bool InitPhone(QFile& file);
  // Loads the phone set with its ids (UTF-16 XML).
  bool InitID(QFile& file);
  // Loads the built-in character dictionary from its resource in memory; nothing is written
  // to disk, so a program killed while loading leaves nothing behind.
  bool InitPinyinDirectory();
  // The three built-in resources in start-up order; the tables are ready afterwards.
  void LoadBuiltIn();
  bool ready() const { return ready_.load(std::memory_order_acquire); }

  using PinyinService::Translate;
  QList<QByteArray> Translate(const QString& text) const override;
  PhoneNames ToPhone(const QByteArray& syllable) const override;
  PhoneIds ToID(const PhoneNames& phones) const override;

 private:
  std::atomic<std::shared_ptr<const Pdy::PdyChDictionary>> dictionary_;
  std::atomic<std::shared_ptr<const PhoneMap>> phone_map_;
  std::atomic<std::shared_ptr<const IdMap>> id_map_;
  std::atomic<bool> ready_{false};
};

}  // namespace cantiva
