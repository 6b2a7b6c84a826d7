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

}  // namespace cantiva
