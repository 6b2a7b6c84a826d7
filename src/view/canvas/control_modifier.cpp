#include "view/canvas/control_modifier.h"

#include <QGuiApplication>

namespace cantiva {

namespace {

// The answer a test installed, or null for the real keyboard. User-interface thread only.
const bool* g_control_held = nullptr;

}  // namespace

bool ControlModifierHeld() {
  if (g_control_held != nullptr) return *g_control_held;
  return QGuiApplication::queryKeyboardModifiers().testFlag(Qt::ControlModifier);
}

ScopedControlModifier::ScopedControlModifier(bool held) : previous_(g_control_held), held_(held) {
  g_control_held = &held_;
}

ScopedControlModifier::~ScopedControlModifier() { g_control_held = previous_; }

}  // namespace cantiva
