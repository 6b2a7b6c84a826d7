// The real save dialog, answered as a user would: it opens in the given folder with the
// proposed name in its name box.
#include "view/common/file_chooser/file_chooser.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>

#include "modal_answerer.h"

namespace cantiva {
namespace {

using test::ModalAnswerer;

TEST(FileChooserTest, TheSaveDialogOpensInTheFolderWithTheProposedName) {
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  QString shown_name;
  QString shown_folder;
  // The two answers serve the two ChooseSaveFile calls below in order. The first looks at the
  // dialog and lets Escape cancel it; the second presses Return from its callback, which accepts
  // the dialog before Escape could cancel it.
  ModalAnswerer answerer({ModalAnswerer::Escape([&](QWidget* modal) {
                            auto* dialog = qobject_cast<QFileDialog*>(modal);
                            // A failure here leaves only the callback, so the dialog is still
                            // answered.
                            ASSERT_NE(dialog, nullptr);
                            // "fileNameEdit" is the object name of the name box in Qt's own file
                            // dialog; a native one would have no such child.
                            shown_name = dialog->findChild<QLineEdit*>("fileNameEdit")->text();
                            shown_folder = dialog->directory().absolutePath();
                          }),
                          ModalAnswerer::Escape([](QWidget* modal) {
                            QTest::keyClick(modal->findChild<QLineEdit*>("fileNameEdit"),
                                            Qt::Key_Return);
                          })});
  FileChooser chooser;
  const QString filter = QStringLiteral("Project (*.mela3)");
  // Cancelling gives an empty string.
  EXPECT_EQ(chooser.ChooseSaveFile(nullptr, "save", folder.path(), QString::fromUtf8("歌.mela3"),
                                   filter, "mela3"),
            QString());
  EXPECT_EQ(shown_name, QString::fromUtf8("歌.mela3"));
  EXPECT_EQ(shown_folder, QDir(folder.path()).absolutePath());

  // The cancelled call has written no file, so this second one meets no overwrite question and
  // returns the folder joined with the proposed name.
  EXPECT_EQ(chooser.ChooseSaveFile(nullptr, "save", folder.path(), QString::fromUtf8("歌.mela3"),
                                   filter, "mela3"),
            QDir(folder.path()).absoluteFilePath(QString::fromUtf8("歌.mela3")));
  EXPECT_TRUE(answerer.unanswered().isEmpty());
}

}  // namespace
}  // namespace cantiva
