#pragma once

#include <QString>

class QWidget;

namespace cantiva {

// The file and folder choosers that importers and dialogs open. The real one shows Qt's file
// dialogs; a test installs a stand-in with ScopedInstanceOverride<FileChooser> and answers
// without a window. Each answer is empty when the user cancels. User-interface thread only.
class FileChooser {
 public:
  static FileChooser* instance();

  virtual ~FileChooser() = default;

  // A folder, from a chooser that lists folders only and opens at `start_folder`.
  virtual QString ChooseFolder(QWidget* parent, const QString& title, const QString& start_folder);
  // An existing file matching `filter` (Qt's "name (patterns);;..." form).
  virtual QString ChooseOpenFile(QWidget* parent, const QString& title, const QString& start_folder,
                                 const QString& filter);
  // A file to write, matching `filter`, with `proposed_name` in the name box; a name typed
  // without a suffix gets `default_suffix` (a leading dot is dropped).
  virtual QString ChooseSaveFile(QWidget* parent, const QString& title, const QString& start_folder,
                                 const QString& proposed_name, const QString& filter,
                                 const QString& default_suffix);
};

}  // namespace cantiva
