/*
 * Answers singer lookups from one list behind a reader-writer lock: the two adding methods take it
 * exclusively, the readers share it. Lookups by id go through GetSingerById, which releases the
 * lock before returning, so callers read the singer's fields without it. The shared pointer they
 * hold keeps the singer alive even if AddSingerList replaces the list meanwhile.
 */
#include "works/bean/singer_center.h"

#include <algorithm>
#include <mutex>

#include "util/single_instance.h"

namespace cantiva {

namespace {

// `styles` must not be empty, because first() has no element to return then; GetFontPitchById
// checks this. With styles A and B, method B gives B, while an unknown or empty method gives A.
QString PitchModelOfStyle(const QList<std::shared_ptr<SingingMethod>>& styles,
                          const QString& method) {
  if (!method.isEmpty()) {
    for (const auto& style : styles) {
      if (style && style->getId() == method) return style->getId();
    }
  }
  return styles.first() ? styles.first()->getId() : QString();
}

}  // namespace

SingerCenter* SingerCenter::instance() { return SingleInstance<SingerCenter>::Get(); }

void SingerCenter::AddSingerList(const QList<std::shared_ptr<AISinger>>& list) {
  std::unique_lock lock(mutex_);
  singer_list_ = list;
}

void SingerCenter::AddSinger(std::shared_ptr<AISinger> singer) {
  std::unique_lock lock(mutex_);
  // Null pointers are not rejected here, which is why the searches test each entry before using
  // it.
  singer_list_.append(std::move(singer));
}

QList<std::shared_ptr<AISinger>> SingerCenter::GetSingerList() const {
  std::shared_lock lock(mutex_);
  return singer_list_;
}

std::shared_ptr<AISinger> SingerCenter::GetSingerById(const QString& id) const {
  std::shared_lock lock(mutex_);
  const auto found =
      std::find_if(singer_list_.cbegin(), singer_list_.cend(),
                   [&id](const auto& singer) { return singer && singer->getHashId() == id; });
  // The pointer is copied while the lock is still held; the iterator would not be valid after it.
  return found == singer_list_.cend() ? nullptr : *found;
}

bool SingerCenter::SingerIsExist(const QString& id) const { return GetSingerById(id) != nullptr; }

bool SingerCenter::HasRapSinger() const {
  std::shared_lock lock(mutex_);
  return std::any_of(singer_list_.cbegin(), singer_list_.cend(),
                     [](const auto& singer) { return singer && singer->isRap(); });
}

QString SingerCenter::GetFontById(const QString& id) const {
  const auto singer = GetSingerById(id);
  return singer ? singer->getFont() : id;
}

// The member pointer selects the stage's getter, so the stage lookups below share one fallback
// order. A singer with base model "f" and no phone model gives "f"; an unknown id "x" gives "x".
QString SingerCenter::StageModelOrFont(const QString& id,
                                       const QString& (AISinger::*stage)() const) const {
  const auto singer = GetSingerById(id);
  if (!singer) return id;
  const QString& model = (*singer.*stage)();
  return model.isEmpty() ? singer->getFont() : model;
}

QString SingerCenter::GetFontPhoneById(const QString& id) const {
  return StageModelOrFont(id, &AISinger::getFontPhone);
}

QString SingerCenter::GetFontEnergyById(const QString& id) const {
  return StageModelOrFont(id, &AISinger::getFontEnergy);
}

QString SingerCenter::GetFontPowerById(const QString& id) const {
  return StageModelOrFont(id, &AISinger::getFontPower);
}

QString SingerCenter::GetFontWaveById(const QString& id) const {
  return StageModelOrFont(id, &AISinger::getFontWave);
}

QString SingerCenter::GetFontPitchById(const QString& id, const QString& method) const {
  const auto singer = GetSingerById(id);
  if (!singer) return id;
  // The singer's own pitch model wins even when a method is given; styles count only without one.
  if (!singer->getFontPitch().isEmpty()) return singer->getFontPitch();
  if (!singer->getSingMethodList().isEmpty()) {
    return PitchModelOfStyle(singer->getSingMethodList(), method);
  }
  return singer->getFont();
}

QString SingerCenter::GetHeadImgBySingerId(const QString& id) const {
  const auto singer = GetSingerById(id);
  // An unknown singer and one without a local image both end up empty, so one test covers both.
  const QString local = singer ? singer->getLocalHeadImg() : QString();
  return local.isEmpty() ? AISinger::getDefaultHeadImg() : local;
}

QString SingerCenter::GetTrackImgBySingerId(const QString& id) const {
  const auto singer = GetSingerById(id);
  return singer ? singer->getLocalTrackImg() : QString();
}

}  // namespace cantiva
