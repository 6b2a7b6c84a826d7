#pragma once

#include <QString>

#include "models/update/app_event_info.h"

namespace cantiva::banner_project {

// Where an event's project archive and its unpacked project live, below the banner project
// folder. The project name comes from the server: only a plain file name is used, and every
// function here gives an empty text for any other.
QString SafeName(const AppEventInfo& event);
// <folder>/<name>.zip
QString ArchivePath(const QString& name);
// <folder>/<name>/<name>.mela3, the file a click opens as a template.
QString ProjectFile(const QString& name);

// Unpacks the downloaded archive of |name| into the folder when its MD5 equals the event's
// non-empty |md5| and every entry stays inside the folder; otherwise the archive is deleted
// and nothing is written. Returns the reason when it refused, else an empty text.
QString AcceptDownloadedArchive(const QString& name, const QString& md5);

}  // namespace cantiva::banner_project
