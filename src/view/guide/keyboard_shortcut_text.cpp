/*
 * Has QKeySequence write the shortcut, so the notice and the first tip show the same text.
 */
#include "view/guide/keyboard_shortcut_text.h"

#include <QKeySequence>

namespace cantiva::guide {

QString KeyboardShortcutText() {
  return QKeySequence(Qt::CTRL | Qt::Key_K).toString(QKeySequence::NativeText);
}

}  // namespace cantiva::guide
