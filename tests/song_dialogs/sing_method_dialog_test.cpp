/*
 * Runs the sing method dialog with scripted answers and checks which signals it emits, in what
 * order, and what exec() returns. RunDialog() writes both signals into one list, so their relative
 * order can be compared, and a ModalAnswerer supplies the input while exec() blocks. A separate
 * test builds the dialog without running it and checks its size, window flags and texts.
 */
#include "view/dialog/sing_method/sing_method_dialog.h"

#include <gtest/gtest.h>

#include <QRadioButton>
#include <QTest>

#include "modal_answerer.h"
#include "song_dialog_test.h"

namespace cantiva::test {
namespace {

using SingMethodDialogTest = SongDialogTest;

// The signals of one run of the dialog with exec(), in order, and its result.
struct MethodRun {
  QStringList signals_seen;
  // Neither QDialog::Rejected (0) nor QDialog::Accepted (1), so a run without a result matches no
  // expected case.
  int result = -1;
};

// Text of a signal argument.
QString Flag(bool value) { return value ? QStringLiteral("true") : QStringLiteral("false"); }

MethodRun RunDialog(ModalAnswerer::Answer answer) {
  MethodRun run;
  // On the heap because exec() deletes a dialog that has WA_DeleteOnClose before it returns; the
  // pointer must not be used after that call.
  auto* dialog = new SingMethodDialog(nullptr);
  QObject::connect(dialog, &SingMethodDialog::SaveInfo, [&run](bool confirmed) {
    run.signals_seen.append(QStringLiteral("SaveInfo(%1)").arg(Flag(confirmed)));
  });
  QObject::connect(dialog, &SingMethodDialog::CreatePatternToSaveInfo, [&run](bool keep) {
    run.signals_seen.append(QStringLiteral("CreatePatternToSaveInfo(%1)").arg(Flag(keep)));
  });
  // Has to exist before exec(), which does not return until the dialog is closed.
  ModalAnswerer answerer({std::move(answer)});
  run.result = dialog->exec();
  EXPECT_EQ(answerer.pending(), 0);
  return run;
}

// Clicks the option |clicks| times, where a user does: on its indicator.
ModalAnswerer::Step ClickOption(int clicks) {
  // The count is captured by value, since the step runs after ClickOption() has returned.
  return [clicks](QWidget* modal) {
    auto* option = modal->findChild<QRadioButton*>("radioButton");
    ASSERT_NE(option, nullptr);
    for (int click = 0; click < clicks; ++click) {
      // Without a position QTest clicks the widget's centre, which can miss the part of a wide
      // radio button that reacts.
      QTest::mouseClick(option, Qt::LeftButton, {}, QPoint(8, option->height() / 2));
    }
  };
}

TEST_F(SingMethodDialogTest, TheAnswersAreReportedInOrderBeforeTheDialogCloses) {
  // The option reports at the click itself, ahead of the button's SaveInfo. A second click on it
  // adds no signal, and Escape, unlike cancel, rejects without reporting SaveInfo(false).
  const struct {
    const char* name;
    ModalAnswerer::Answer answer;
    QStringList seen;
    int result;
  } cases[] = {
      {"confirm alone", ModalAnswerer::Press("post_bt"), {"SaveInfo(true)"}, QDialog::Accepted},
      {"option then confirm",
       ModalAnswerer::Press("post_bt", ClickOption(1)),
       {"CreatePatternToSaveInfo(true)", "SaveInfo(true)"},
       QDialog::Accepted},
      {"option then cancel",
       ModalAnswerer::Press("cancel_bt", ClickOption(1)),
       {"CreatePatternToSaveInfo(true)", "SaveInfo(false)"},
       QDialog::Rejected},
      {"escape", ModalAnswerer::Escape(), {}, QDialog::Rejected},
      {"option clicked twice",
       ModalAnswerer::Press("post_bt", ClickOption(2)),
       {"CreatePatternToSaveInfo(true)", "SaveInfo(true)"},
       QDialog::Accepted},
  };
  for (const auto& c : cases) {
    const MethodRun run = RunDialog(c.answer);
    EXPECT_EQ(run.signals_seen, c.seen) << c.name;
    EXPECT_EQ(run.result, c.result) << c.name;
  }
}

TEST_F(SingMethodDialogTest, TheDialogWarnsAndOffersToKeepTheMethodInANewTrack) {
  auto* dialog = Keep(new SingMethodDialog(nullptr));
  EXPECT_EQ(dialog->size(), QSize(384, 227));
  EXPECT_EQ(dialog->minimumSize(), dialog->maximumSize());
  EXPECT_TRUE(dialog->isModal());
  EXPECT_TRUE(dialog->windowFlags().testFlag(Qt::FramelessWindowHint));
  EXPECT_TRUE(dialog->testAttribute(Qt::WA_DeleteOnClose));
  for (const char* text :
       {"唱法切换",
        "切换到新唱法后，当前唱法的相关参数将不被保留，可选择新建演唱轨道保留当前唱法信息，"
        "或直接切换新唱法。",
        "新建演唱轨道保留当前唱法信息", "取消", "确认"}) {
    EXPECT_TRUE(Texts(dialog).contains(text)) << text;
  }
  EXPECT_FALSE(Child<QRadioButton>(dialog, "radioButton")->isChecked());
  EXPECT_NE(Child<QWidget>(dialog, "widget_4"), nullptr);
  EXPECT_NE(Child<QWidget>(dialog, "widget_3"), nullptr);
}

}  // namespace
}  // namespace cantiva::test
