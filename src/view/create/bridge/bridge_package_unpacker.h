#pragma once

#include <QString>

namespace cantiva {

// Unpacks the plug-in bridge package at |package| into |folder|, entry by entry. The whole
// package is checked before anything is written: it is refused when it is empty, when its
// first entry is not the folder |bundle_entry| (as "Name.vst3/"), or when any entry has an
// absolute name, a ".." step or is a link. False when it was refused or could not be written;
// what was written of it then stays inside |folder|.
bool UnpackBridgePackage(const QString& package, const QString& folder,
                         const QString& bundle_entry);

}  // namespace cantiva
