/*
 * Plain value record: EventFromJson builds it from an image and a link, adds the three mela texts
 * through the setters, and AppUpdateInfo appends a copy to its list. The getters return references
 * into the record, so they last only as long as it does.
 */
#pragma once

#include <QString>

namespace cantiva {

// One entry of the home page's banner of application events.
class AppEventInfo {
 public:
  AppEventInfo() = default;
  AppEventInfo(const QString& image, const QString& uri) : image_(image), uri_(uri) {}

  const QString& getImage() const { return image_; }
  void setImage(const QString& image) { image_ = image; }
  const QString& getUri() const { return uri_; }
  void setUri(const QString& uri) { uri_ = uri; }
  const QString& getMelaUri() const { return mela_uri_; }
  void setMelaUri(const QString& uri) { mela_uri_ = uri; }
  const QString& getMelaName() const { return mela_name_; }
  void setMelaName(const QString& name) { mela_name_ = name; }
  const QString& getMelaMd5() const { return mela_md5_; }
  void setMelaMd5(const QString& md5) { mela_md5_ = md5; }

 private:
  QString image_;
  QString uri_;
  QString mela_uri_;
  QString mela_name_;
  QString mela_md5_;
};

}  // namespace cantiva
