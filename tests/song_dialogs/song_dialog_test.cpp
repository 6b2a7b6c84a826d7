/*
 * Implements the shared fixture's clean-up and the helpers that drive song dialogs through
 * simulated keys and clicks. The helpers that use ASSERT macros return void, as those macros
 * require, and a failed assertion there leaves only the helper, so the calling test continues.
 */
#include "song_dialog_test.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QTest>

#include "models/local/setting_keys.h"

namespace cantiva::test {

SongDialogTest::~SongDialogTest() {
  // A dialog that was already destroyed reads as null through its QPointer, and deleting null does
  // nothing.
  for (const QPointer<QWidget>& dialog : kept_) delete dialog.data();
  // No event loop runs at this point, so pending deleteLater() calls have to be delivered
  // explicitly.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void SongDialogTest::PutPreference(const char* key, const QVariant& value) {
  hub_.LocalReqPutData(settings::kGroupPreferences, key, value);
}

QStringList Texts(const QWidget* dialog) {
  // Labels come first and buttons after them, so the order is not that of the layout; compare with
  // contains() or count().
  QStringList texts;
  for (const QLabel* label : dialog->findChildren<QLabel*>()) texts.append(label->text());
  for (const QAbstractButton* button : dialog->findChildren<QAbstractButton*>()) {
    texts.append(button->text());
  }
  return texts;
}

void ShowActive(QDialog* dialog) {
  dialog->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog));
  dialog->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(dialog));
}

void Type(QLineEdit* entry, const QString& text) {
  entry->setFocus();
  ASSERT_TRUE(entry->hasFocus());
  entry->selectAll();
  // Clears the selection even when |text| is empty, in which case keyClicks() would send nothing.
  QTest::keyClick(entry, Qt::Key_Backspace);
  QTest::keyClicks(entry, text);
}

void TypeAndReturn(QLineEdit* entry, const QString& text) {
  Type(entry, text);
  QTest::keyClick(entry, Qt::Key_Return);
}

void Click(QAbstractButton* button) {
  ASSERT_NE(button, nullptr);
  QTest::mouseClick(button, Qt::LeftButton);
}

QMenu* OpenMenu(QAbstractButton* picker) {
  Click(picker);
  if (!QTest::qWaitFor([] { return QApplication::activePopupWidget() != nullptr; }, 2000)) {
    return nullptr;
  }
  // Also null when the active popup is some other kind of widget.
  return qobject_cast<QMenu*>(QApplication::activePopupWidget());
}

QStringList Entries(const QMenu* menu) {
  QStringList texts;
  for (const QAction* action : menu->actions()) texts.append(action->text());
  return texts;
}

QStringList Checked(const QMenu* menu) {
  QStringList texts;
  for (const QAction* action : menu->actions()) {
    if (action->isChecked()) texts.append(action->text());
  }
  return texts;
}

void Choose(QMenu* menu, const QString& text) {
  for (QAction* action : menu->actions()) {
    if (action->text() == text) {
      // Clicks inside the menu at the entry's own rectangle, so the choice takes the same path as
      // a user's click.
      QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(action).center());
      return;
    }
  }
  ADD_FAILURE() << "no menu entry " << text.toStdString();
}

}  // namespace cantiva::test
