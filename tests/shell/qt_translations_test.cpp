// Qt's own dialogs inside the program's application object speak Chinese.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QPushButton>

namespace cantiva {
namespace {

TEST(QtTranslationsTest, QtsOwnTextsAreChineseFromTheStart) {
  // Each pair must match Qt's own context and source text exactly, including the "&" of a
  // shortcut, because both form the lookup key.
  const struct {
    const char* context;
    const char* text;
  } cases[] = {{"QFileDialog", "Look in:"},
               {"QFileDialog", "File &name:"},
               {"QPlatformTheme", "Cancel"},
               {"QPlatformTheme", "Save"},
               {"QColorDialog", "&Basic colors"}};
  for (const auto& c : cases) {
    const QString translated = QCoreApplication::translate(c.context, c.text);
    // translate() hands back the source text when it finds no translation, so an unequal result
    // proves that a catalogue is installed.
    EXPECT_NE(translated, QString::fromLatin1(c.text)) << c.context << " " << c.text;
  }
  EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), QString::fromUtf8("取消"));
}

TEST(QtTranslationsTest, TheSaveDialogsLabelsAndButtonsAreChinese) {
  QFileDialog dialog(nullptr, QString(), QDir::tempPath());
  // A native dialog would not expose the label and button box as child widgets for findChild.
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  const auto* look_in = dialog.findChild<QLabel*>("lookInLabel");
  ASSERT_NE(look_in, nullptr);
  EXPECT_EQ(look_in->text(), QCoreApplication::translate("QFileDialog", "Look in:"));
  // The comparison above would also pass with both sides in English, so this one rules that out.
  EXPECT_NE(look_in->text(), "Look in:");
  const auto* buttons = dialog.findChild<QDialogButtonBox*>("buttonBox");
  ASSERT_NE(buttons, nullptr);
  EXPECT_EQ(buttons->button(QDialogButtonBox::Cancel)->text(), QString::fromUtf8("取消"));
}

}  // namespace
}  // namespace cantiva
