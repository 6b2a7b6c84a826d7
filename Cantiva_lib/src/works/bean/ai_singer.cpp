/*
 * Derives the local image paths of a singer from the stored hashes; it only builds names and does
 * not check that the files exist.
 */
#include "works/bean/ai_singer.h"

#include "util/path_utils.h"

namespace cantiva {

namespace {

QString LocalImage(const QString& hash) {
  return PathUtils::FileInFolder(PathUtils::GetHeadImgPath(),
                                 PathUtils::EnsureFilenameExtension(hash, "png"));
}

}  // namespace

QString AISinger::getDefaultHeadImg() { return QString(":/img/singer/%1").arg("default_normal"); }

QString AISinger::getLocalHeadImg() const { return LocalImage(track_image_normal_hash_); }

QString AISinger::getLocalTrackImg() const {
  // The background hash lives in the metadata, which a singer may lack.
  if (!metadata_) return QString();
  return LocalImage(metadata_->getTrackBackgroundHash());
}

QString AISinger::getLocalTrackOriginal() const { return LocalImage(track_image_original_hash_); }

}  // namespace cantiva
