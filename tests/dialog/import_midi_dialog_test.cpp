/*
 * Checks the MIDI import dialog in its three types, singing, rap and a choice of both, and the
 * small dialog that asks about tracks beforehand. The fixture fills the dialog with two shared
 * tracks, operates its boxes, radio buttons and mode menu, and compares the values of the confirm
 * signal. Ticks on tracks take a different path: they are written to the shared track objects at
 * once, without waiting for confirm.
 */
#include "view/dialog/midi/import_midi_dialog.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>

#include "dialog_environment.h"
#include "view/common/menu/menu_common.h"
#include "view/common/tooltip/cv_tool_tiper.h"
#include "view/dialog/midi/import_pre_dialog.h"
#include "view/dialog/midi/rap_mode_row.h"

namespace cantiva {
namespace {

const QString kRhythmHelp = QStringLiteral("根据音符的节奏进行演唱");
const QString kFreeHelp = QStringLiteral("根据音符的节奏和音高进行演唱");

class ImportMidiDialogTest : public ::testing::Test {
 protected:
  // The tracks are handed over before the dialog is shown, and the spy is attached before any
  // click.
  void Open(ImportMidiDialog::MidiType type) {
    dialog_ = new ImportMidiDialog(type);
    dialog_->initData(rows_);
    dialog_->show();
    spy_ = std::make_unique<QSignalSpy>(dialog_.data(), &ImportMidiDialog::ConfirmImport);
  }
  template <typename T>
  T* Child(const char* name) const {
    return dialog_->findChild<T*>(name);
  }
  void Click(QAbstractButton* button) const { QTest::mouseClick(button, Qt::LeftButton); }
  RapModeRow* Row(const char* name) const { return Child<RapModeRow>(name); }
  // Opens the rap-mode menu from `row` and picks `entry`.
  void ChooseMode(const char* row, const QString& entry) {
    // The menu opens under the dialog, which is why it is looked up as the dialog's child after
    // this click.
    Click(Row(row)->dropDown());
    auto* menu = dialog_->findChild<MenuCommon*>();
    ASSERT_NE(menu, nullptr);
    for (QAction* action : menu->actions()) {
      // Triggers the action directly instead of clicking it. An entry that matches no action
      // changes nothing, so tests check the row or the result afterwards.
      if (action->text() == entry) action->trigger();
    }
    // trigger() does not dismiss the popup, so it is closed by hand.
    menu->close();
  }
  // Presses confirm and returns the signal's values: the tempo and lyrics options first, then true
  // for singing or false for rap, then the mode, 1 for rhythm and 3 for free.
  QList<QVariant> Confirmed() {
    Click(Child<QPushButton>("post_bt"));
    // Not an ASSERT, since those cannot be used in a function that returns a value; the check
    // below keeps first() off an empty spy.
    EXPECT_EQ(spy_->size(), 1);
    return spy_->isEmpty() ? QList<QVariant>() : spy_->first();
  }

  // Shared pointers, so the tests can see what the dialog writes to the tracks.
  QList<std::shared_ptr<SimpleMidiTrack>> rows_{
      std::make_shared<SimpleMidiTrack>(QStringLiteral("人声"), "12"),
      std::make_shared<SimpleMidiTrack>(QStringLiteral("未命名"), "3")};
  QPointer<ImportMidiDialog> dialog_;
  std::unique_ptr<QSignalSpy> spy_;
};

TEST_F(ImportMidiDialogTest, SingingTypeConfirmedUntouched) {
  Open(ImportMidiDialog::kSing);
  EXPECT_EQ(dialog_->size(), QSize(360, 440));
  EXPECT_FALSE(Child<QWidget>("track_kind_choice")->isVisible());
  EXPECT_FALSE(Row("rap_row_b")->isVisible());
  EXPECT_EQ(Confirmed(), (QList<QVariant>{true, true, true, 1}));
  EXPECT_FALSE(dialog_->isVisible());
}

TEST_F(ImportMidiDialogTest, RowsShowTheirTracksAndWriteTheirCheckAtOnce) {
  Open(ImportMidiDialog::kSing);
  auto* list = Child<QListWidget>("track_list");
  ASSERT_EQ(list->count(), 2);
  EXPECT_EQ(list->item(0)->sizeHint(), QSize(266, 32));
  // The list item itself is disabled; input goes to the widget placed in the row.
  EXPECT_FALSE(list->item(0)->flags() & Qt::ItemIsEnabled);
  QWidget* second = list->itemWidget(list->item(1));
  EXPECT_EQ(second->findChild<QLabel*>("name_label")->text(), "未命名");
  EXPECT_EQ(second->findChild<QLabel*>("count_label")->text(), "3");
  // Tracks start ticked, so this click unticks the second one, and its track changes before any
  // button is pressed.
  test::ClickIndicator(second->findChild<QCheckBox*>("check_box"));
  EXPECT_TRUE(rows_[0]->isCheck());
  EXPECT_FALSE(rows_[1]->isCheck());
  Click(Child<QPushButton>("cancel_bt"));
  EXPECT_TRUE(spy_->isEmpty());
  // Cancelling does not bring the tick back.
  EXPECT_FALSE(rows_[1]->isCheck());
}

TEST_F(ImportMidiDialogTest, RapTypeGivesRapAndTheChosenMode) {
  Open(ImportMidiDialog::kRap);
  EXPECT_TRUE(Row("rap_row_b")->isVisible());
  EXPECT_EQ(Row("rap_row_b")->help()->mainText(), kRhythmHelp);
  // Picked in one row, the mode has to appear in both, together with the help text that belongs to
  // it.
  ChooseMode("rap_row_b", QStringLiteral("自由"));
  for (const char* row : {"rap_row_a", "rap_row_b"}) {
    EXPECT_EQ(Row(row)->modeText(), "自由");
    EXPECT_EQ(Row(row)->help()->mainText(), kFreeHelp);
  }
  EXPECT_EQ(Confirmed(), (QList<QVariant>{true, true, false, 3}));
}

TEST_F(ImportMidiDialogTest, RapTypeConfirmedUntouchedIsRhythm) {
  Open(ImportMidiDialog::kRap);
  EXPECT_EQ(Confirmed(), (QList<QVariant>{true, true, false, 1}));
}

TEST_F(ImportMidiDialogTest, ChoosingTheTrackKindShowsAndHidesTheModeRow) {
  Open(ImportMidiDialog::kChoose);
  EXPECT_EQ(dialog_->size(), QSize(360, 490));
  EXPECT_TRUE(Child<QWidget>("track_kind_choice")->isVisible());
  // Unlike the rap type, which shows rap_row_b, this type uses rap_row_a and keeps it hidden until
  // rap is selected.
  EXPECT_FALSE(Row("rap_row_a")->isVisible());
  test::ClickIndicator(Child<QRadioButton>("rap_radio"));
  EXPECT_TRUE(Row("rap_row_a")->isVisible());
  ChooseMode("rap_row_a", QStringLiteral("自由"));
  test::ClickIndicator(Child<QRadioButton>("sing_radio"));
  EXPECT_FALSE(Row("rap_row_a")->isVisible());
  // Going back to singing hides the row but keeps the mode picked there, so the result is true for
  // singing together with 3.
  EXPECT_EQ(Confirmed(), (QList<QVariant>{true, true, true, 3}));
}

TEST_F(ImportMidiDialogTest, RapChoiceGivesRapAndRhythmBackGivesOne) {
  Open(ImportMidiDialog::kChoose);
  test::ClickIndicator(Child<QRadioButton>("rap_radio"));
  // Moves away from the default first; otherwise a final 1 would not show that choosing rhythm has
  // any effect.
  ChooseMode("rap_row_a", QStringLiteral("自由"));
  ChooseMode("rap_row_a", QStringLiteral("节奏"));
  EXPECT_EQ(Row("rap_row_a")->help()->mainText(), kRhythmHelp);
  EXPECT_EQ(Confirmed(), (QList<QVariant>{true, true, false, 1}));
}

TEST_F(ImportMidiDialogTest, BothOptionsOff) {
  Open(ImportMidiDialog::kSing);
  // Both options start on, so one click on each turns them off.
  test::ClickIndicator(Child<QCheckBox>("import_tempo_box"));
  test::ClickIndicator(Child<QCheckBox>("import_lyrics_box"));
  EXPECT_EQ(Confirmed(), (QList<QVariant>{false, false, true, 1}));
}

TEST(ImportPreDialogTest, BoxesAreIndependentAndButtonsAnswer) {
  QPointer<ImportPreDialog> dialog = new ImportPreDialog();
  dialog->show();
  QSignalSpy accepted(dialog.data(), &QDialog::accepted);
  EXPECT_FALSE(dialog->isCheck1());
  EXPECT_FALSE(dialog->isCheck2());
  // Both boxes are ticked one after the other, which shows that neither clears the other.
  test::ClickIndicator(dialog->findChild<QCheckBox*>("clear_track_box"));
  test::ClickIndicator(dialog->findChild<QCheckBox*>("new_track_box"));
  EXPECT_TRUE(dialog->isCheck1());
  EXPECT_TRUE(dialog->isCheck2());
  QTest::mouseClick(dialog->findChild<QPushButton*>("post_bt"), Qt::LeftButton);
  EXPECT_EQ(accepted.size(), 1);
}

}  // namespace
}  // namespace cantiva
