#pragma once

#include <QString>

class QProgressDialog;
class QWidget;

namespace cantiva {

// The progress of work done off the window's thread (reading a large file): a window-modal
// busy dialog over |parent| (the work's length is unknown, so it has no range) with a "取消"
// button, shown only once the work has taken |delay_ms|, so that quick work shows nothing. It
// stays until the caller deletes it, however the work ends; canceled() tells that the user
// gave up waiting.
QProgressDialog* MakeBackgroundProgress(const QString& text, const QString& object_name,
                                        int delay_ms, QWidget* parent);

}  // namespace cantiva
