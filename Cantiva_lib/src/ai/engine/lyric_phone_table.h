#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <cstdint>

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
  QHash<QString, QList<int32_t>> phone_ids_;
  QHash<QString, QByteArray> utf8_;
};

}  // namespace cantiva
