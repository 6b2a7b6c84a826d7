#include "util/pinyin/pinyin.h"

#include <gflags/gflags.h>

#include <QPromise>
#include <QThreadPool>
#include <memory>
#include <mutex>

DEFINE_string(pinyin_file_path, "src/resources/dict/ZhCNDictFile", "Pinyin dict data");
DEFINE_string(phone_file_path, "src/resources/dict/sr_phone2tts.xml", "Pinyin phone mapping");
DEFINE_string(id_file_path, "src/resources/dict/phone_set.xml", "Pinyin phone id");

namespace cantiva {

QFuture<void> Pinyin::StartLoading() {
  auto promise = std::make_shared<QPromise<void>>();
  QFuture<void> future = promise->future();
  promise->start();
  // The same once-only loading as the song opener's, so the two never load side by side.
  QThreadPool::globalInstance()->start([promise] {
    EnsureLoaded();
    promise->finish();
  });
  return future;
}

void Pinyin::EnsureLoaded() {
  if (ready()) return;
  static std::mutex loading;
  std::lock_guard lock(loading);
  PinyinTables* tables = instance();
  if (!tables->ready()) tables->LoadBuiltIn();
}

}  // namespace cantiva
