#pragma once

#include <QString>

namespace file_reveal {

// Shows |path| in the system's file browser: on macOS the Finder selects it; elsewhere, and
// whenever the Finder cannot be asked, the folder itself (for a folder) or the folder that
// holds the file is opened through url_opener. The path is always handed over as a value,
// never as part of a script. False when nothing could be asked to show it. User-interface
// thread only.
bool Reveal(const QString& path);

}  // namespace file_reveal
