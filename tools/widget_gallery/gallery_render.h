#pragma once

#include <QDir>
#include <QImage>
#include <QString>

#include "gallery_entries.h"

namespace cantiva::gallery {

// The picture of one entry: its widget built, shown, laid out and painted.
QImage RenderEntry(const GalleryEntry& entry);

// Writes "<name>.png" for every entry into |dir|; an empty text, else the first failure.
QString WriteScreenshots(const QDir& dir);

}  // namespace cantiva::gallery
