#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include "works/project/installable_service.h"

namespace cantiva {

// How the score import reads lyrics that came without a pronunciation: the lyric
// conversion installs itself here once its tables are loaded. Until then the fallback
// knows no reading, and such notes keep their substitute pronunciation.
class LyricPinyinSource {
 public:
  virtual ~LyricPinyinSource() = default;

  // One toneless syllable (UTF-8) per character of |text|, read as words where the
  // characters form one.
  virtual QList<QByteArray> Translate(const QString& text) const = 0;
};

class NoLyricPinyinSource : public LyricPinyinSource {
 public:
  QList<QByteArray> Translate(const QString&) const override { return {}; }
};

using LyricPinyinSources = InstallableService<LyricPinyinSource, NoLyricPinyinSource>;

}  // namespace cantiva
