#pragma once

#include <QApplication>
#include <QDialog>
#include <QTest>
#include <QWidget>

namespace cantiva::test {

// Finds a dialog that code under test opened without waiting for it (open() or show()): the
// most recently listed visible top-level widget of type T, or null.
template <typename T = QDialog>
T* FindShownDialog() {
  T* found = nullptr;
  for (QWidget* widget : QApplication::topLevelWidgets()) {
    auto* candidate = qobject_cast<T*>(widget);
    if (candidate != nullptr && candidate->isVisible()) found = candidate;
  }
  return found;
}

// Lets events run until such a dialog is shown, at most |timeout_ms|; null when none came.
template <typename T = QDialog>
T* WaitForShownDialog(int timeout_ms = 2000) {
  T* found = nullptr;
  const bool shown =
      QTest::qWaitFor([&found] { return (found = FindShownDialog<T>()) != nullptr; }, timeout_ms);
  return shown ? found : nullptr;
}

}  // namespace cantiva::test
