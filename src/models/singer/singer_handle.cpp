/*
 * Builds singers from the server's JSON, registers them in the singer catalogue and requests their
 * images. Each accepted element passes through parsing, a duplicate check, the favourite mark and
 * three image checks before it is registered. Downloads are asked for through the hub's signals,
 * and their outcomes return to two slots, which sort them by download type. Successes are passed
 * on as a signal per image kind, carrying the singer's id, while failures are only logged.
 */
#include "models/singer/singer_handle.h"

#include <QFile>
#include <QPoint>

#include "models/hub/model_provider.h"
#include "models/local/setting_keys.h"
#include "models/util/model_log.h"
#include "util/path_utils.h"
#include "util/single_instance.h"
#include "works/bean/singer_center.h"
#include "works/bean/singer_meta_status.h"
#include "works/bean/singer_metadata.h"
#include "works/bean/singing_method.h"

namespace cantiva {

namespace {

QList<QString> TextList(const QJsonValue& value) {
  QList<QString> texts;
  for (const QJsonValue& element : value.toArray()) texts.append(element.toString());
  return texts;
}

// The match is exact and case-sensitive: "female", a missing value and a value that is not a
// string all give kOther.
Gender GenderOf(const QJsonValue& value) {
  const QString text = value.toString();
  if (text == "Female") return Gender::kFemale;
  if (text == "Male") return Gender::kMale;
  return Gender::kOther;
}

std::shared_ptr<SingerMetaStatus> StatusFromJson(const QJsonObject& element) {
  auto status = std::make_shared<SingerMetaStatus>();
  status->setBackgroundColor(element.value("background-color").toString());
  status->setColor(element.value("color").toString());
  status->setImage(element.value("image").toString());
  status->setLabel(element.value("label").toString());
  const QJsonArray location = element.value("location").toArray();
  // Needs both coordinates; with fewer than two elements the location is left at its default.
  // Further elements are ignored.
  if (location.size() >= 2) status->setLocation(QPoint(location[0].toInt(), location[1].toInt()));
  return status;
}

// Fills two objects because the rap and singing flags and the singing methods belong to the
// singer, while the rest belongs to the metadata. An empty object is fine: the singer then sings
// and does not rap.
void FillMetadata(const QJsonObject& metadata, AISinger& singer, SingerMetadata& target) {
  singer.setIsRap(metadata.value("rap").toBool(false));
  singer.setIsSing(metadata.value("singing").toBool(true));
  target.setTags(TextList(metadata.value("tags")));
  target.setVolume(static_cast<float>(metadata.value("volume").toDouble(0)));
  for (const QJsonValue& status : metadata.value("status").toArray()) {
    target.AddMetaStatus(StatusFromJson(status.toObject()));
  }
  // Optional parts are set only when their key is present, so otherwise the target keeps its
  // defaults.
  if (metadata.contains("track-background")) {
    const QString url = metadata.value("track-background").toString();
    target.setTrackBackground(url);
    // The file name taken from the URL doubles as the expected MD5 of the image;
    // DownloadSingerTrackImg compares the local file with it.
    target.setTrackBackgroundHash(PathUtils::GetFileNameByUrl2(url));
  }
  if (metadata.contains("track-color")) {
    target.setTrackColor(metadata.value("track-color").toObject().value("code").toString());
  }
  if (metadata.contains("license")) {
    const QJsonObject license = metadata.value("license").toObject();
    target.setLicenseContent(license.value("content").toString());
    target.setLicenseFrom(license.value("from").toString());
    target.setLicenseLabel(license.value("label").toString());
    target.setLicenseUrl(license.value("url").toString());
  }
  for (const QJsonValue& style : metadata.value("style").toArray()) {
    // A new object for each style, since the singer keeps shared pointers and reusing one would
    // make all entries alike.
    auto method = std::make_shared<SingingMethod>();
    method->setId(style.toObject().value("id").toString());
    method->setName(style.toObject().value("name").toString());
    singer.addSingMethod(method);
  }
}

// Walks the catalogue comparing hash ids, so a reply costs one walk for each usable element.
bool IsInCatalogue(const QString& hash_id) {
  for (const auto& known : SingerCenter::instance()->GetSingerList()) {
    if (known->getHashId() == hash_id) return true;
  }
  return false;
}

// The id travels with the request so that the success slot can tell listeners whose image is
// ready.
void RequestDownload(const QString& url, const QString& path, NetworkProvider::DOWNLOAD_TYPE type,
                     const QString& id) {
  emit ModelProvider::instance()->SnReqDownloadFileByNet(url, path, type, id);
}

}  // namespace

SingerHandle* SingerHandle::instance() { return SingleInstance<SingerHandle>::Get(); }

// The hub announces the outcome of downloads of other kinds as well, so both slots must filter by
// type.
SingerHandle::SingerHandle() {
  ModelProvider* hub = ModelProvider::instance();
  connect(hub, &ModelProvider::SnRepDownloadFailByNet, this,
          &SingerHandle::SlDownloadSingerAvatarFail);
  connect(hub, &ModelProvider::SnRepDownloadSuccessByNet, this,
          &SingerHandle::SlDownloadSingerAvatarSuccess);
}

// Missing keys become empty strings or defaults instead of errors, so the caller must make sure
// that the fields it relies on are present. The metadata is filled through its own pointer and
// attached near the end, which leaves the singer without metadata until then.
std::shared_ptr<AISinger> SingerHandle::SingerFromJson(const QJsonObject& element) {
  auto singer = std::make_shared<AISinger>();
  auto metadata = std::make_shared<SingerMetadata>();
  singer->setHashId(element.value("id").toString());
  singer->setFont(element.value("font").toString());
  singer->setName(element.value("name").toString());
  singer->setIntroduction(element.value("introduction").toString());
  singer->setArtistUrl(element.value("artist_url").toString());
  const QString track_image = element.value("track_image_url").toString();
  singer->setTrackImageNormalUrl(track_image);
  // As with the track background, this name is later used as the checksum of the downloaded file.
  singer->setTrackImageNormalHash(PathUtils::GetFileNameByUrl2(track_image));
  const QString original = element.value("track_image_original").toString();
  singer->setTrackImageOriginal(original);
  singer->setTrackImageOriginalHash(PathUtils::GetFileNameByUrl2(original));
  FillMetadata(element.value("metadata").toObject(), *singer, *metadata);
  singer->setAge(element.value("age").toInt(0));
  singer->setGender(GenderOf(element.value("gender")));
  singer->setSampleAudioUrl(element.value("sample_audio_url").toString());
  singer->setMetadataPtr(metadata);
  return singer;
}

void SingerHandle::LoadSingerByUserJsonData(const QJsonArray& singers) {
  // Read once for the whole reply instead of once per singer.
  const QStringList favourites = ModelProvider::instance()->LocalReqGetQStrListData(
      settings::kGroupSinger, settings::kSingerCollect);
  for (const QJsonValue& value : singers) {
    const QJsonObject element = value.toObject();
    // A singer without an id or a font is skipped, and the rest of the list still loads. Only the
    // presence of the keys is tested, so empty values pass.
    if (!element.contains("id") || !element.contains("font")) continue;
    std::shared_ptr<AISinger> singer = SingerFromJson(element);
    // Singers are registered at the end of each pass, so this also catches an id repeated within
    // one reply. A known singer is left as it is: a later sign-in neither updates its fields nor
    // checks its images again.
    if (IsInCatalogue(singer->getHashId())) continue;
    MODEL_LOG(INFO, LOG_CAT_SINGER)
        << singer->getName() << " " << singer->getHashId() << " " << singer->getFont()
        << " rap:" << singer->isRap() << " sing:" << singer->isSing() << " "
        << singer->getSampleAudioUrl();
    // Marked before registration, so the singer enters the catalogue with its favourite state
    // already set.
    if (favourites.contains(singer->getHashId(), Qt::CaseSensitive)) singer->setIsCollected(true);
    DownloadSingerImg(singer);
    DownloadSingerTrackImg(singer);
    DownloadSingerTrackOriginalImg(singer);
    SingerCenter::instance()->AddSinger(singer);
  }
}

// Unlike the JSON path, this neither looks for a duplicate nor requests images; the caller has to
// see to both. The singer must not be null.
void SingerHandle::AddSinger(const std::shared_ptr<AISinger>& singer) {
  const QStringList favourites = ModelProvider::instance()->LocalReqGetQStrListData(
      settings::kGroupSinger, settings::kSingerCollect);
  if (favourites.contains(singer->getHashId(), Qt::CaseSensitive)) singer->setIsCollected(true);
  SingerCenter::instance()->AddSinger(singer);
}

// A local path is only built from a hash that is a plain file name (empty otherwise), so
// a name from the server never deletes or writes outside the image folder.
void SingerHandle::DownloadSingerImg(const std::shared_ptr<AISinger>& singer) {
  const QString local = singer->getLocalHeadImg();
  if (local.isEmpty()) return;
  // A file whose MD5 matches is kept and costs no traffic. On a mismatch the stale file is deleted
  // before the new one is requested, so the image is absent until the download succeeds.
  if (PathUtils::CompareFileMD5(local, singer->getTrackImageNormalHash())) return;
  if (QFile::exists(local)) QFile::remove(local);
  RequestDownload(singer->getTrackImageNormalUrl(), local, NetworkProvider::DOWNLOAD_SINGER_HEAD,
                  singer->getHashId());
}

void SingerHandle::DownloadSingerTrackImg(const std::shared_ptr<AISinger>& singer) {
  const auto& metadata = singer->getMetadataPtr();
  // Metadata may be absent, and a background is optional; in either case there is nothing to
  // fetch.
  if (!metadata || metadata->getTrackBackground().isEmpty()) return;
  const QString local = singer->getLocalTrackImg();
  if (local.isEmpty()) return;
  if (PathUtils::CompareFileMD5(local, metadata->getTrackBackgroundHash())) return;
  if (QFile::exists(local)) QFile::remove(local);
  RequestDownload(metadata->getTrackBackground(), local, NetworkProvider::DOWNLOAD_SINGER_TRACK_BG,
                  singer->getHashId());
}

void SingerHandle::DownloadSingerTrackOriginalImg(const std::shared_ptr<AISinger>& singer) {
  if (singer->getTrackImageOriginal().isEmpty()) return;
  const QString local = singer->getLocalTrackOriginal();
  // Existence alone decides here: a file already present is kept without comparing its checksum,
  // unlike the two images above.
  if (local.isEmpty() || QFile::exists(local)) return;
  RequestDownload(singer->getTrackImageOriginal(), local,
                  NetworkProvider::DOWNLOAD_SINGER_TRACK_ORIGINAL, singer->getHashId());
}

// Turns the general download result into the signal for that image kind. The URL and file path are
// dropped, since listeners get the singer's id only.
void SingerHandle::SlDownloadSingerAvatarSuccess(const QString&, const QString&,
                                                 NetworkProvider::DOWNLOAD_TYPE type,
                                                 const QString& id) {
  switch (type) {
    case NetworkProvider::DOWNLOAD_SINGER_HEAD:
      emit SnPreparedSingerAvatarSuccess(id);
      break;
    case NetworkProvider::DOWNLOAD_SINGER_TRACK_BG:
      emit SnPreparedSingerTrackBgSuccess(id);
      break;
    case NetworkProvider::DOWNLOAD_SINGER_TRACK_ORIGINAL:
      emit SnPreparedSingerTrackOriginalSuccess(id);
      break;
    // Downloads of other kinds also arrive here and belong to other receivers.
    default:
      break;
  }
}

// No signal is emitted and nothing is retried: the image stays absent until one of the download
// methods is called for that singer again.
void SingerHandle::SlDownloadSingerAvatarFail(const QString&, const QString& error_text,
                                              NetworkProvider::DOWNLOAD_TYPE type, const QString&) {
  switch (type) {
    case NetworkProvider::DOWNLOAD_SINGER_HEAD:
      MODEL_LOG(WARNING, LOG_CAT_NETWORK) << "下载歌手头像失败：" << error_text;
      break;
    case NetworkProvider::DOWNLOAD_SINGER_TRACK_BG:
      MODEL_LOG(WARNING, LOG_CAT_NETWORK) << "下载歌手背景失败：" << error_text;
      break;
    case NetworkProvider::DOWNLOAD_SINGER_TRACK_ORIGINAL:
      MODEL_LOG(WARNING, LOG_CAT_NETWORK) << "下载歌手半身图失败：" << error_text;
      break;
    default:
      break;
  }
}

}  // namespace cantiva
