#pragma once

#include <QByteArray>
#include <QString>
#include <memory>
#include <string>
#include <vector>

#include "util/pinyin/pdy_ch_dictionary.h"

namespace Pdy {

// A small word list with multi-reading characters (长 alone, 长大, 长大人), 中国 listed twice
// with different readings, and a character above U+FFFF (𠀀) alone and inside a word.
extern const char kFixtureWordList[];

void WriteFile(const QString& path, const QByteArray& bytes);
QByteArray ReadFile(const QString& path);

// A dictionary loaded from kFixtureWordList.
std::unique_ptr<PdyChDictionary> FixtureDictionary(const QString& folder);

// The symbol texts of a lookup ("" for a character without a reading).
std::vector<std::string> Readings(const PdyChDictionary& dictionary, std::string_view text);

}  // namespace Pdy
