#pragma once

#include <QFile>
#include <QFuture>
#include <QString>

#include "util/pinyin/pinyin_service.h"
#include "util/pinyin/pinyin_tables.h"
#include "util/single_instance.h"

namespace cantiva {

// The process-wide lyric conversion. The conversions forward to instance(), the built-in
// tables (a test replaces them with ScopedInstanceOverride<PinyinTables>, with a PinyinTables
// loaded from its own fixtures or a subclass). The tables load once at start-up
// (StartLoading); until then every conversion gives its empty answer.
class Pinyin {
 public:
  Pinyin() = delete;

  static PinyinTables* instance() { return SingleInstance<PinyinTables>::Get(); }

  // Starts loading the built-in tables on Qt's global thread pool and returns at once; the
  // future finishes when ready() turns true.
  static QFuture<void> StartLoading();
  // Loads the built-in tables on the calling thread unless instance() is ready; a caller that
  // arrives while another one loads waits for it. It needs no free pool thread, so pool tasks
  // may call it. Blocks: never call it on the user-interface thread.
  static void EnsureLoaded();
  static bool ready() { return instance()->ready(); }

  static bool Init() { return true; }
  static bool InitPhone(QFile& file) { return instance()->InitPhone(file); }
  static bool InitID(QFile& file) { return instance()->InitID(file); }
  static bool InitPinyinDirectory() { return instance()->InitPinyinDirectory(); }

  static QList<QByteArray> Translate(const QString& text) { return instance()->Translate(text); }
  static QList<QByteArray> Translate(const QByteArray& utf8_text) {
    return instance()->Translate(utf8_text);
  }
  static QByteArray ToPinyin(const QString& text) { return instance()->ToPinyin(text); }
  static PhoneNames ToPhone(const QByteArray& syllable) { return instance()->ToPhone(syllable); }
  static PhoneIds ToID(const PhoneNames& phones) { return instance()->ToID(phones); }
  static PhoneIds Hanzi2ID(const QString& text) { return instance()->Hanzi2ID(text); }
  static PhoneIds Pinyin2ID(const QString& syllable) { return instance()->Pinyin2ID(syllable); }
};

}  // namespace cantiva
