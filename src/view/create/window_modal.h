#pragma once

#include <QDialog>

namespace cantiva {

// Opens |dialog| window-modally without waiting for it; it deletes itself when closed.
inline void OpenWindowModal(QDialog* dialog) {
  dialog->setAttribute(Qt::WA_DeleteOnClose);
  dialog->setWindowModality(Qt::WindowModal);
  dialog->open();
}

}  // namespace cantiva
