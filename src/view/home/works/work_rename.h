#pragma once

#include <QString>

namespace cantiva {

// What renaming a work on disk gave: the project file's new path, or the message to show.
struct WorkRenameResult {
  QString new_path;
  QString error;

  bool ok() const { return error.isEmpty(); }
};

// Renames the work whose project file is |path| to |new_name|. A work in a folder of its own
// (the folder's name is the project's name, as in <p>/A/A.mela3) has its folder and its file
// renamed; a work in a folder shared with other files has only its file renamed. The name must
// be one plain path element, so nothing can move out of the work's parent folder. When the
// folder moved but the file could not, the folder is moved back, so on any error the work is
// where it was. The caller has checked that |path| exists and that the name is new and not
// empty.
WorkRenameResult RenameWorkOnDisk(const QString& path, const QString& new_name);

}  // namespace cantiva
