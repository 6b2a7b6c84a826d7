#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <unordered_map>

namespace cantiva {

// The phone ids and UTF-8 bytes of the lyrics met while one score is turned into features.
// A song repeats its lyrics, so each distinct text is converted once and the features share
// the results: Qt's lists and byte arrays are copied only when written to.
class LyricPhoneTable {
 public:
  LyricPhoneTable() = default;
  // It remembers a position in its own table.
  LyricPhoneTable(const LyricPhoneTable&) = delete;
  LyricPhoneTable& operator=(const LyricPhoneTable&) = delete;

  // The phone ids of a syllable's text, read as pinyin when it starts with a Latin letter
  // and as characters otherwise; those of "la" when the text yields none.
  QList<int32_t> PhoneIds(const QString& text);
  QByteArray Utf8(const QString& text);

 private:
  // What one text converts to, each part converted when first asked for.
  struct Conversions {
    std::optional<QList<int32_t>> phone_ids;
    std::optional<QByteArray> utf8;
  };
  // Hashes and compares the text's UTF-16 units inline. Lyrics are a character or a syllable
  // long, for which the library's calls cost more than the hashing itself; and Qt's string
  // hash returns from 256-bit vector code without clearing the registers' upper halves, which
  // on some processors halved the speed of the plain SSE code that followed on the thread.
  struct TextHash {
    size_t operator()(const QString& text) const noexcept;
  };
  struct TextEqual {
    bool operator()(const QString& a, const QString& b) const noexcept;
  };
  using Table = std::unordered_map<QString, Conversions, TextHash, TextEqual>;

  Conversions& ConversionsOf(const QString& text);

  Table table_;
  // A note's lyric is asked for twice in a row, for its phones and for its bytes.
  Table::iterator last_ = table_.end();
};

}  // namespace cantiva
