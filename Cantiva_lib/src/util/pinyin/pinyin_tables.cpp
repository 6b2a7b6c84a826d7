#include "util/pinyin/pinyin_tables.h"

#include <glog/logging.h>

#include <QFile>
#include <sstream>
#include <string>

#include "util/pinyin/phone_table_reader.h"

namespace cantiva {
namespace {

const char kPhoneMapResource[] = ":/dict/sr_phone2tts.xml";
const char kPhoneSetResource[] = ":/dict/phone_set.xml";
const char kDictionaryResource[] = ":/dict/ZhCNDictFile";

// Adds |rows| to a copy of |current| (an existing key keeps its value) and returns the copy.
template <typename Map, typename Rows>
std::shared_ptr<const Map> Merged(const std::shared_ptr<const Map>& current, const Rows& rows) {
  auto merged = current ? std::make_shared<Map>(*current) : std::make_shared<Map>();
  for (const auto& [key, value] : rows) merged->emplace(key, value);
  return merged;
}

}  // namespace

bool PinyinTables::InitPhone(QFile& file) {
  std::optional<PhoneRows> rows = ReadPhoneMapRows(file);
  if (!rows) return false;
  phone_map_.store(Merged<PhoneMap>(phone_map_.load(), *rows));
  return true;
}

bool PinyinTables::InitID(QFile& file) {
  std::optional<IdRows> rows = ReadPhoneSetRows(file);
  if (!rows) return false;
  id_map_.store(Merged<IdMap>(id_map_.load(), *rows));
  return true;
}

bool PinyinTables::InitPinyinDirectory() {
  auto dictionary = std::make_shared<Pdy::PdyChDictionary>();
  QFile resource(QString::fromLatin1(kDictionaryResource));
  if (!resource.open(QIODevice::ReadOnly)) {
    LOG(ERROR) << "Open dictionary resource failed";
    dictionary_.store(dictionary);
    return false;
  }
  const QByteArray bytes = resource.readAll();
  std::istringstream in(std::string(bytes.constData(), static_cast<size_t>(bytes.size())));
  dictionary->loadDict(in);
  dictionary_.store(dictionary);
  return true;
}

void PinyinTables::LoadBuiltIn() {
  QFile phone_map(QString::fromLatin1(kPhoneMapResource));
  InitPhone(phone_map);
  QFile phone_set(QString::fromLatin1(kPhoneSetResource));
  InitID(phone_set);
  InitPinyinDirectory();
  ready_.store(true, std::memory_order_release);
}

QList<QByteArray> PinyinTables::Translate(const QString& text) const {
  const QByteArray utf8 = text.toUtf8();
  const std::shared_ptr<const Pdy::PdyChDictionary> dictionary = dictionary_.load();
  QList<QByteArray> syllables;
  if (!dictionary) {
    // Not loaded yet: the answer of an empty dictionary, one empty syllable per character.
    syllables.resize(static_cast<qsizetype>(text.toUcs4().size()));
    return syllables;
  }
  const std::vector<const Pdy::ChSymbol*> symbols =
      dictionary->lookup(std::string_view(utf8.constData(), utf8.size()));
  syllables.reserve(static_cast<qsizetype>(symbols.size()));
  for (const Pdy::ChSymbol* symbol : symbols) {
    const std::string_view reading = symbol->view();
    // The reading ends with its tone digit ("zhong1"), which the syllable drops.
    syllables.append(reading.empty() ? QByteArray()
                                     : QByteArray(reading.data(), reading.size() - 1));
  }
  return syllables;
}

PhoneNames PinyinTables::ToPhone(const QByteArray& syllable) const {
  const std::shared_ptr<const PhoneMap> phone_map = phone_map_.load();
  if (!phone_map) return {};
  auto found = phone_map->find(syllable);
  return found == phone_map->end() ? PhoneNames{} : found->second;
}

PhoneIds PinyinTables::ToID(const PhoneNames& phones) const {
  const std::shared_ptr<const IdMap> id_map = id_map_.load();
  PhoneIds ids{};
  if (!id_map) return ids;
  for (size_t i = 0; i < phones.size(); ++i) {
    auto found = id_map->find(phones[i]);
    ids[i] = found == id_map->end() ? 0 : found->second;
  }
  return ids;
}

}  // namespace cantiva
