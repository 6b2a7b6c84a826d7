#pragma once

namespace cantiva {

// Whether the Control key is held now. Snapping asks at the moment it snaps, not from the event
// that led there; every editor that snaps asks here, so that a test can answer for the keyboard.
bool ControlModifierHeld();

// Test-only: while alive, ControlModifierHeld() answers |held|. Overrides nest.
class ScopedControlModifier {
 public:
  explicit ScopedControlModifier(bool held);
  ~ScopedControlModifier();

  ScopedControlModifier(const ScopedControlModifier&) = delete;
  ScopedControlModifier& operator=(const ScopedControlModifier&) = delete;

 private:
  const bool* previous_;
  bool held_;
};

}  // namespace cantiva
