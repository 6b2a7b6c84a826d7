/*
 * Value record that VersionFromJson fills from the update reply and ShouldOfferUpdate then judges
 * by build id and the forced flag. The setters store what they are given without checking it, so
 * conversions and fallbacks belong to the code that fills the record. A default-made record stands
 * for "nothing offered".
 */
#pragma once

#include <QDateTime>
#include <QString>

namespace cantiva {

// The version offered by the update check.
class AppVersionInfo {
 public:
  bool isForced() const { return forced_; }
  void setForced(bool forced) { forced_ = forced; }
  const QString& getTitle() const { return title_; }
  void setTitle(const QString& title) { title_ = title; }
  const QString& getContent() const { return content_; }
  void setContent(const QString& content) { content_ = content; }
  const QString& getUrl() const { return url_; }
  void setUrl(const QString& url) { url_ = url; }
  const QDateTime& getDate() const { return date_; }
  void setDate(const QDateTime& date) { date_ = date; }
  qint64 getSize() const { return size_; }
  void setSize(qint64 size) { size_ = size; }
  const QString& getName() const { return name_; }
  void setName(const QString& name) { name_ = name; }
  const QString& getOs() const { return os_; }
  void setOs(const QString& os) { os_ = os; }
  const QString& getArchitecture() const { return architecture_; }
  void setArchitecture(const QString& architecture) { architecture_ = architecture; }
  // VersionFromJson must set this before the url, because it reads it back to replace the url's
  // extension: "a/b.zip" with package "dmg" becomes "a/b.dmg".
  const QString& getAPackage() const { return package_; }
  void setAPackage(const QString& package) { package_ = package; }
  int getBuildId() const { return build_id_; }
  void setBuildId(int build_id) { build_id_ = build_id; }
  const QString& getChannel() const { return channel_; }
  void setChannel(const QString& channel) { channel_ = channel; }
  const QString& getMd5() const { return md5_; }
  void setMd5(const QString& md5) { md5_ = md5; }
  const QString& getSha256() const { return sha256_; }
  void setSha256(const QString& sha256) { sha256_ = sha256; }

 private:
  bool forced_ = false;
  QString title_;
  QString content_;
  QString url_;
  QDateTime date_;
  // Bytes; 0 also means that the size is unknown.
  qint64 size_ = 0;
  QString name_;
  QString os_;
  QString architecture_;
  QString package_;
  // 0 is not above kRunningBuildId (40), so an unfilled record is not offered.
  int build_id_ = 0;
  QString channel_;
  QString md5_;
  QString sha256_;
};

}  // namespace cantiva
