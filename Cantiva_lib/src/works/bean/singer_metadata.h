#pragma once

#include <QList>
#include <QString>
#include <memory>

#include "works/bean/singer_meta_status.h"

namespace cantiva {

// Tags, output level, status labels, track artwork and voice licence of a singer.
class SingerMetadata {
 public:
  virtual ~SingerMetadata() = default;

  const QList<QString>& getTags() const { return tags_; }
  void setTags(const QList<QString>& tags) { tags_ = tags; }
  // Each tag followed by " " + |sep| + " ", with the last three characters removed; so a
  // one-character separator joins the tags with single spaces around it. Empty for no tags.
  QString getTagsWithSep(const QString& sep) const;

  // Output level in decibels; the track's gain is 10^(volume / 20).
  float getVolume() const { return volume_; }
  void setVolume(float volume) { volume_ = volume; }

  const QList<std::shared_ptr<SingerMetaStatus>>& status_list() const { return status_list_; }
  void AddMetaStatus(std::shared_ptr<SingerMetaStatus> status) {
    status_list_.append(std::move(status));
  }

  const QString& getTrackBackground() const { return track_background_; }
  void setTrackBackground(const QString& url) { track_background_ = url; }
  const QString& getTrackBackgroundHash() const { return track_background_hash_; }
  void setTrackBackgroundHash(const QString& hash) { track_background_hash_ = hash; }
  const QString& getTrackColor() const { return track_color_; }
  void setTrackColor(const QString& color) { track_color_ = color; }

  const QString& getLicenseContent() const { return license_content_; }
  void setLicenseContent(const QString& content) { license_content_ = content; }
  const QString& getLicenseFrom() const { return license_from_; }
  void setLicenseFrom(const QString& from) { license_from_ = from; }
  const QString& getLicenseLabel() const { return license_label_; }
  void setLicenseLabel(const QString& label) { license_label_ = label; }
  const QString& getLicenseUrl() const { return license_url_; }
  void setLicenseUrl(const QString& url) { license_url_ = url; }

 private:
  QList<QString> tags_;
  // 0 dB (unity gain) until the singer list sets it.
  float volume_ = 0.0f;
  QList<std::shared_ptr<SingerMetaStatus>> status_list_;
  QString track_background_;
  QString track_background_hash_;
  QString track_color_;
  QString license_content_;
  QString license_from_;
  QString license_label_;
  QString license_url_;
};

}  // namespace cantiva
