#pragma once

#include <QString>

#include "self_update/self_update.h"

namespace cantiva {

// The name of the application bundle, in the package and where it is installed.
inline constexpr char kAppBundleName[] = "Tunevale·Cantiva.app";

// The folder that holds the running bundle: |program_folder| cut before the last
// "/Tunevale·Cantiva.app"; empty when the program does not run from such a bundle.
QString InstallFolderOf(const QString& program_folder);

// Unpacks the verified package |package| into |update_folder| and hands the bundle to the
// installer of the install context. kFailed carries a log text: a package with an unsafe
// entry, or one that would unpack to more than the unpacker allows (which also carries a text
// for the user), is deleted; one without the bundle at its top or an installer that cannot start
// leave the installed application as it is. A program outside a bundle installs nothing:
// kReportOnly tells the user the folder the verified bundle was unpacked to.
self_update::InstallOutcome InstallPackage(const QString& package, const QString& update_folder);

}  // namespace cantiva
