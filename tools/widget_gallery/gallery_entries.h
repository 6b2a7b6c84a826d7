#pragma once

#include <QString>
#include <QWidget>
#include <functional>
#include <memory>
#include <vector>

namespace cantiva::gallery {

// One picture of the gallery: a name (also the screenshot's file name, without ".png") and
// the factory of the widget in the state to show. A window adds itself with one more entry.
struct GalleryEntry {
  QString name;
  std::function<std::unique_ptr<QWidget>()> make;
};

const std::vector<GalleryEntry>& GalleryEntries();

}  // namespace cantiva::gallery
