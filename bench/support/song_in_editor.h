#pragma once

#include <QString>
#include <memory>

#include "works/bean/pattern/sing_pattern.h"
#include "works/bean/singer_center.h"
#include "works/bean/work.h"

namespace cantiva::bench {

// The singers the song's patterns name join the catalogue (no account loads it here).
inline void CatalogueSingers(const Work& work) {
  SingerCenter* singers = SingerCenter::instance();
  for (const auto& pattern : work.GetAllSingPattern()) {
    const QString id = std::static_pointer_cast<const SingPattern>(pattern)->singer_id();
    if (id.isEmpty() || singers->SingerIsExist(id)) continue;
    auto singer = std::make_shared<AISinger>();
    singer->setHashId(id);
    singer->setName(id);
    singer->setFont(id);
    singers->AddSinger(singer);
  }
}

// True once the bridge has put every singing pattern of the work into the engine.
inline bool InEngine(const Work& work) {
  for (const auto& pattern : work.GetAllSingPattern()) {
    if (pattern->pattern_id().audio_pattern_id == -1) return false;
  }
  return true;
}

}  // namespace cantiva::bench
