/*
 * Creates and configures the busy dialog, then passes it to the caller without showing it or
 * connecting its signals.
 */
#include "view/common/loading/background_progress.h"

#include <QCoreApplication>
#include <QProgressDialog>

namespace cantiva {

QProgressDialog* MakeBackgroundProgress(const QString& text, const QString& object_name,
                                        int delay_ms, QWidget* parent) {
  auto* progress = new QProgressDialog(
      text, QCoreApplication::translate("BackgroundProgress", "取消"), 0, 0, parent);
  progress->setObjectName(object_name);
  progress->setWindowModality(Qt::WindowModal);
  progress->setMinimumDuration(delay_ms);
  // Without these two, QProgressDialog would reset and hide itself once its value reached the
  // maximum.
  progress->setAutoClose(false);
  progress->setAutoReset(false);
  return progress;
}

}  // namespace cantiva
