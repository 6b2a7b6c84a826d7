/*
 * Carries a chatter's font, name and image as plain texts without checking them; the font is the
 * key by which UserAccount::FindChatterByFont looks a chatter up, and the image is the address its
 * avatar is downloaded from.
 */
#pragma once

#include <QString>

namespace cantiva {

// A chat character offered to the signed-in user.
class Chatter {
 public:
  Chatter() = default;
  Chatter(const QString& font, const QString& name, const QString& image)
      : font_(font), name_(name), image_(image) {}

  const QString& getFont() const { return font_; }
  void setFont(const QString& font) { font_ = font; }
  const QString& getName() const { return name_; }
  void setName(const QString& name) { name_ = name; }
  const QString& getImage() const { return image_; }
  void setImage(const QString& image) { image_ = image; }

 private:
  QString font_;
  QString name_;
  QString image_;
};

}  // namespace cantiva
