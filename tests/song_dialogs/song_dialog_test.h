#pragma once

#include <QAction>
#include <QDialog>
#include <QLineEdit>
#include <QList>
#include <QMenu>
#include <QPointer>
#include <QString>
#include <QStringList>

#include "undo_test.h"

class QAbstractButton;

namespace cantiva::test {

// What the tests do to the song dialogs, as a user would.
template <typename T>
T* Child(const QWidget* dialog, const char* name) {
  T* child = dialog->findChild<T*>(QLatin1String(name));
  EXPECT_NE(child, nullptr) << name;
  return child;
}
// Every label and button text of the dialog.
QStringList Texts(const QWidget* dialog);

// Shows a dialog that is not run with exec() and waits until it has the keyboard.
void ShowActive(QDialog* dialog);
// Puts the focus into the entry and types |text| over its text; the validator refuses what
// a user could not type.
void Type(QLineEdit* entry, const QString& text);
// Types |text| and presses Return.
void TypeAndReturn(QLineEdit* entry, const QString& text);
void Click(QAbstractButton* button);

// The pick menu that a click on |picker| opened, or null.
QMenu* OpenMenu(QAbstractButton* picker);
QStringList Entries(const QMenu* menu);
// The checked entries' texts.
QStringList Checked(const QMenu* menu);
void Choose(QMenu* menu, const QString& text);

// The song dialogs on a private settings store, an open song and its undo history.
class SongDialogTest : public UndoTest {
 protected:
  SongDialogTest() { OpenCurrentWork(); }
  // Deletes the dialogs a test left open and those waiting for their deferred deletion.
  ~SongDialogTest() override;

  // Keeps |dialog| for the clean-up above.
  template <typename T>
  T* Keep(T* dialog) {
    kept_.append(dialog);
    return dialog;
  }

  void PutPreference(const char* key, const QVariant& value);

 private:
  QList<QPointer<QWidget>> kept_;
};

}  // namespace cantiva::test
