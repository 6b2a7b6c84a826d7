#pragma once

#include <QByteArray>
#include <QFile>
#include <atomic>
#include <memory>
#include <mutex>
#include <vector>

#include "util/pinyin/pinyin_service.h"
#include "util/pinyin/pinyin_snapshot.h"

namespace cantiva {

// The lyric conversion over the three built-in tables: the character dictionary, the
// syllable-to-phone table and the phone set. Each load builds a new state of all three off
// to the side and then publishes it whole, so conversions running while the tables load see
// either nothing (the empty answers) or complete tables, and never write into one. Published
// states stay alive as long as the tables do (the tables load a handful of times in a
// process), so a conversion reads the current one without touching a reference count. The
// conversions are virtual so that a test's stand-in can answer them itself.
class PinyinTables : public PinyinService {
 public:
  PinyinTables();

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
  QByteArray ToPinyin(const QString& text) const override;
  PhoneIds Hanzi2ID(const QString& text) const override;
  PhoneIds Pinyin2ID(const QString& syllable) const override;

 private:
  const PinyinSnapshot& current() const { return *current_.load(std::memory_order_acquire); }
  // The symbol ToPinyin reads for the first character of |text|.
  static const Pdy::ChSymbol* FirstSymbol(const Pdy::PdyChDictionary& dictionary,
                                          const QString& text);
  void Publish(std::unique_ptr<const PinyinSnapshot> snapshot);

  std::mutex publishing_;
  std::vector<std::unique_ptr<const PinyinSnapshot>> published_;
  std::atomic<const PinyinSnapshot*> current_;
  std::atomic<bool> ready_{false};
};

}  // namespace cantiva
