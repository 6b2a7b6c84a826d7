/*
 * Gives the dictionary tests a small word list and helpers to write it to a file, load it and read
 * back symbols as text.
 */
#include "dictionary_fixture.h"

#include <gtest/gtest.h>

#include <QFile>

namespace Pdy {

// One word is listed twice with different readings and another begins a longer one, so the order
// and length of entries matter to lookups.
const char kFixtureWordList[] =
    "// readings of single characters\n"
    "长 chang2\n"
    "大 da4\n"
    "中 zhong1\n"
    "国 guo2\n"
    "人 ren2\n"
    "\xF0\xA0\x80\x80 qiu1\n"
    "\n"
    "_ignored line\n"
    "(长 大) zhang3|da4\n"
    "(长 大 人) zhang3|da4|ren5\n"
    "(中 国) zhong1|guo2\n"
    "(中 国) zhong4|guo5\n"
    "(中 \xF0\xA0\x80\x80) zhong4|qiu4\n";

void WriteFile(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  // A fatal assertion leaves only this function; the caller goes on.
  ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
  // The file is closed when the function returns, so the bytes are written before a caller loads
  // them.
  file.write(bytes);
}

QByteArray ReadFile(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return {};
  return file.readAll();
}

std::unique_ptr<PdyChDictionary> FixtureDictionary(const QString& folder) {
  const QString path = folder + "/fixture_list";
  WriteFile(path, kFixtureWordList);
  auto dictionary = std::make_unique<PdyChDictionary>();
  // ASSERT_EQ needs a void function, so a failed load is reported here and the dictionary is still
  // returned.
  EXPECT_EQ(dictionary->loadEspeakDict(path.toStdString()), 0);
  return dictionary;
}

std::vector<std::string> Readings(const PdyChDictionary& dictionary, std::string_view text) {
  std::vector<std::string> readings;
  for (const ChSymbol* symbol : dictionary.lookup(text)) readings.emplace_back(symbol->view());
  return readings;
}

}  // namespace Pdy
