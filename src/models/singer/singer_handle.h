#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QObject>
#include <QString>
#include <memory>

#include "models/network/network_provider.h"
#include "works/bean/ai_singer.h"

namespace cantiva {

// Turns the singer list of each accepted sign-in into catalogue singers, marks the user's
// favourites and makes each singer's images available in the local image folder, fetching
// only what is missing or damaged. Keeps no state; lives on the user-interface thread.
class SingerHandle : public QObject {
  Q_OBJECT

 public:
  static SingerHandle* instance();

  SingerHandle();

  // Builds and registers the singers of one account reply (network client's thread).
  void LoadSingerByUserJsonData(const QJsonArray& singers);
  // Marks a ready-made singer as favourite when listed so, then appends it to the catalogue.
  void AddSinger(const std::shared_ptr<AISinger>& singer);

  void DownloadSingerImg(const std::shared_ptr<AISinger>& singer);
  void DownloadSingerTrackImg(const std::shared_ptr<AISinger>& singer);
  void DownloadSingerTrackOriginalImg(const std::shared_ptr<AISinger>& singer);

  // One catalogue singer from one element of the reply's "singers" array.
  static std::shared_ptr<AISinger> SingerFromJson(const QJsonObject& element);

 signals:
  void SnPreparedSingerAvatarSuccess(const QString& hash_id);
  void SnPreparedSingerTrackBgSuccess(const QString& hash_id);
  void SnPreparedChatterAvatarSuccess(const QString& font_id);
  void SnPreparedSingerTrackOriginalSuccess(const QString& hash_id);

 public slots:
  void SlDownloadSingerAvatarSuccess(const QString& url, const QString& file,
                                     NetworkProvider::DOWNLOAD_TYPE type, const QString& id);
  void SlDownloadSingerAvatarFail(const QString& url, const QString& error_text,
                                  NetworkProvider::DOWNLOAD_TYPE type, const QString& id);
};

}  // namespace cantiva
