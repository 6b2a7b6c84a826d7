#pragma once

#include <QList>
#include <QString>
#include <memory>
#include <shared_mutex>

#include "works/bean/ai_singer.h"

namespace cantiva {

// The process-wide catalogue of known singers, in insertion order. Lookups by id never
// fail: model-id lookups fall back to the singer's base model id, and for an id that is not
// in the catalogue to the id itself. Duplicated ids are kept; lookups find the first.
//
// The list is appended on the network thread and the user-interface thread and read on the
// rendering threads, so every access takes the catalogue's lock and GetSingerList() hands
// out a snapshot.
class SingerCenter {
 public:
  static SingerCenter* instance();

  SingerCenter() = default;
  SingerCenter(const SingerCenter&) = delete;
  SingerCenter& operator=(const SingerCenter&) = delete;

  // Replaces the whole list.
  void AddSingerList(const QList<std::shared_ptr<AISinger>>& list);
  // Appends without looking for an existing singer of the same id.
  void AddSinger(std::shared_ptr<AISinger> singer);
  // A snapshot of the list at the time of the call.
  QList<std::shared_ptr<AISinger>> GetSingerList() const;

  // The first singer whose id equals |id| exactly; null when there is none.
  std::shared_ptr<AISinger> GetSingerById(const QString& id) const;
  bool SingerIsExist(const QString& id) const;
  bool HasRapSinger() const;

  // Model ids of the synthesis stages.
  QString GetFontById(const QString& id) const;
  QString GetFontPhoneById(const QString& id) const;
  // The singer's pitch model; else the style whose id is |method| (the first style when
  // |method| is empty or matches none); else the base model id.
  QString GetFontPitchById(const QString& id, const QString& method) const;
  QString GetFontEnergyById(const QString& id) const;
  QString GetFontPowerById(const QString& id) const;
  QString GetFontWaveById(const QString& id) const;

  // The local head image, or AISinger::getDefaultHeadImg() when the singer is unknown or
  // has no usable image hash; the file need not exist yet.
  QString GetHeadImgBySingerId(const QString& id) const;
  // The local track image, or empty when the singer, its metadata or the hash is missing.
  QString GetTrackImgBySingerId(const QString& id) const;

 private:
  // |stage| of the singer when it is set, else its base model id; |id| for an unknown one.
  QString StageModelOrFont(const QString& id, const QString& (AISinger::*stage)() const) const;

  mutable std::shared_mutex mutex_;
  QList<std::shared_ptr<AISinger>> singer_list_;
};

}  // namespace cantiva
