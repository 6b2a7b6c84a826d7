#pragma once

#include <QString>

namespace cantiva {

// The file name a MIDI export suggests for a work's file path: the last path component
// without its extension (the text between the last "/" and a later last "."); the whole path
// when it is empty, holds no "/" or ends with "/". Path separators are left out, so the name
// keeps the export in its folder, and the result keeps at most `max_length` characters.
QString ExportMidiName(const QString& work_path, int max_length);

}  // namespace cantiva
