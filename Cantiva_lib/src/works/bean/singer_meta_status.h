#pragma once

#include <QPoint>
#include <QString>

namespace cantiva {

// One status label painted on a singer's card and matched by the library's tag filter.
class SingerMetaStatus {
 public:
  const QString& getBackgroundColor() const { return background_color_; }
  void setBackgroundColor(const QString& color) { background_color_ = color; }
  const QString& getColor() const { return color_; }
  void setColor(const QString& color) { color_ = color; }
  const QString& getImage() const { return image_; }
  void setImage(const QString& image) { image_ = image; }
  const QString& getLabel() const { return label_; }
  void setLabel(const QString& label) { label_ = label; }
  const QPoint& getLocation() const { return location_; }
  void setLocation(const QPoint& location) { location_ = location; }

 private:
  QString background_color_;
  QString color_;
  QString image_;
  QString label_;
  QPoint location_;
};

}  // namespace cantiva
