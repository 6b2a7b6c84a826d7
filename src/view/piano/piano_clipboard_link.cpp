/*
 * Keeps one shared focus value and emits after storing it, so listeners reading focus_type() see
 * the new one.
 */
#include "view/piano/piano_clipboard_link.h"

#include "util/single_instance.h"

namespace cantiva {

PianoClipboardLink* PianoClipboardLink::instance() {
  return SingleInstance<PianoClipboardLink>::Get();
}

void PianoClipboardLink::set_focus_type(int focus) {
  if (focus == focus_type_) return;
  focus_type_ = focus;
  emit FocusChanged(focus);
}

}  // namespace cantiva
