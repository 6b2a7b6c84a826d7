/*
 * Turns each request into a Qt file dialog that blocks the caller until the user answers. Folder
 * and open requests go through QFileDialog's static helpers, while the save request sets up a
 * dialog object, because the static save helper has no parameter for a default suffix.
 */
#include "view/common/file_chooser/file_chooser.h"

#include <QFileDialog>

#include "util/single_instance.h"

namespace cantiva {

FileChooser* FileChooser::instance() { return SingleInstance<FileChooser>::Get(); }

QString FileChooser::ChooseFolder(QWidget* parent, const QString& title,
                                  const QString& start_folder) {
  return QFileDialog::getExistingDirectory(parent, title, start_folder, QFileDialog::ShowDirsOnly);
}

QString FileChooser::ChooseOpenFile(QWidget* parent, const QString& title,
                                    const QString& start_folder, const QString& filter) {
  return QFileDialog::getOpenFileName(parent, title, start_folder, filter);
}

QString FileChooser::ChooseSaveFile(QWidget* parent, const QString& title,
                                    const QString& start_folder, const QString& proposed_name,
                                    const QString& filter, const QString& default_suffix) {
  QFileDialog dialog(parent, title, start_folder);
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setDefaultSuffix(default_suffix);
  dialog.setNameFilter(filter);
  dialog.selectFile(proposed_name);
  if (dialog.exec() != QDialog::Accepted) return QString();
  // value(0) yields an empty string for an empty list, where at(0) would require an entry to be
  // present.
  return dialog.selectedFiles().value(0);
}

}  // namespace cantiva
