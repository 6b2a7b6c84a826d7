#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <cstddef>
#include <cstdint>
#include <unordered_map>

namespace cantiva {

// The phone ids and UTF-8 bytes of the lyrics met while one score is turned into features.
// A song repeats its lyrics, so each distinct text is converted once and the features share
// the results: Qt's lists and byte arrays are copied only when written to.
class LyricPhoneTable {
 public:
  // The phone ids of a syllable's text, read as pinyin when it starts with a Latin letter
  // and as characters otherwise; those of "la" when the text yields none.
  QList<int32_t> PhoneIds(const QString& text);
  QByteArray Utf8(const QString& text);

 private:
  // Hashes the text's UTF-16 units with the standard library. Qt's string hash returns from
  // 256-bit vector code without clearing the registers' upper halves, and on processors that
  // then slow down plain SSE code, the frame-by-frame curve sampling that follows on the same
  // thread ran at half speed.
  struct TextHash {
    size_t operator()(const QString& text) const noexcept;
  };

  std::unordered_map<QString, QList<int32_t>, TextHash> phone_ids_;
  std::unordered_map<QString, QByteArray, TextHash> utf8_;
};

}  // namespace cantiva
