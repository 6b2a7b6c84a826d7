#pragma once

#include <QString>

namespace cantiva {

// The folder inside a VST3 bundle ("Contents/<folder>/") that holds the plug-in binary a host on
// this platform loads.
QString PlatformBinaryFolder();

// Whether the package at |package| carries, inside the bundle folder |bundle_entry| (as
// "Name.vst3/"), a file in the bundle's folder for this platform: without one no host could
// load what would be installed. False when the package cannot be read.
bool CarriesPlatformPlugin(const QString& package, const QString& bundle_entry);

}  // namespace cantiva
