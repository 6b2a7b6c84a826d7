#pragma once

namespace cantiva {

// Whether the Control key is held now. Snapping asks at the moment it snaps, not from the event
// that led there; every editor that snaps asks here, so that a test can answer for the keyboard.
bool ControlModifierHeld();

// While alive, ControlModifierHeld() answers |held|. Overrides nest. A test answers for the
// keyboard with it; a step that snaps many ticks at once asks the keyboard once and holds the
// answer here, since on X every real question is a round trip to the display server.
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
