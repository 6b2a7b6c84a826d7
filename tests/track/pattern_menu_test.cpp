/*
 * Checks the context menu of selected pattern blocks: which entries it offers, and what triggering
 * them does to the patterns, the undo stack, the toasts and the dialogs. A test opens the view,
 * selects blocks and asks for an entry by its text, which fills a new menu from the current state.
 * Dialogs are found under the view widget and answered by emitting their signals instead of
 * typing.
 */
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTextEdit>

#include "models/module/create_module_service.h"
#include "song_builder.h"
#include "track_fixture.h"
#include "view/dialog/edit/op_edit_dialog.h"
#include "view/dialog/tone/rising_falling_tone_dialog.h"
#include "view/track/item/base_pattern_item.h"
#include "view/undo/clipboard/cv_clip_board.h"
#include "works/bean/pattern/audio_pattern.h"
#include "works/bean/track/audio_track.h"

namespace cantiva::test {
namespace {

class PatternMenuTest : public TrackViewTest {
 protected:
  // Replaces the selection. The blocks must exist already, so call it after OpenView.
  void Select(const QList<std::shared_ptr<Pattern>>& patterns) {
    scene().clearSelection();
    for (const auto& pattern : patterns) {
      state_->GetPatternItemByPattern(pattern)->setSelected(true);
    }
  }

  // Replaces menu_ and so deletes the actions of the previous one: a QAction from an earlier Entry
  // or ToolEntry must not be used after another call. A separator shows up as an empty text.
  QStringList Entries() {
    menu_ = std::make_unique<QMenu>();
    state_->FillPatternMenu(*menu_);
    QStringList texts;
    for (const QAction* action : menu_->actions()) texts.append(action->text());
    return texts;
  }

  QAction* Entry(const QString& text) {
    Entries();
    for (QAction* action : menu_->actions()) {
      if (action->text() == text) return action;
    }
    return nullptr;
  }

  QAction* ToolEntry(const QString& text) {
    QAction* tools = Entry("工具");
    if (tools == nullptr) return nullptr;
    for (QAction* action : tools->menu()->actions()) {
      if (action->text() == text) return action;
    }
    return nullptr;
  }

  // Searches all descendants of the view widget and returns null if there is none. With two
  // dialogs of a type alive it might return the older one, hence the deletes between openings.
  template <typename Dialog>
  Dialog* OpenDialog() const {
    return widget_->findChild<Dialog*>();
  }

  std::shared_ptr<AudioPattern> AddClip(AudioTrack& track, int pos) {
    return AddAudioPattern(track, pos, 1920, QStringLiteral("/tmp/clip.wav"));
  }

  // Declared before the override that points to it, so it is destroyed after the override has
  // ended.
  CvClipBoard board_;
  ScopedInstanceOverride<CvClipBoard> scoped_board_{&board_};
  std::unique_ptr<QMenu> menu_;
};

TEST_F(PatternMenuTest, ToolsAndTranspositionAreOfferedForOneAudioBlockOnly) {
  const auto audio = AddAudioTrack(work());
  const auto first = AddClip(*audio, 0);
  const auto second = AddClip(*audio, 3840);
  const auto sung = AddSingPattern(*AddSingTrack(work()), 0, 1920);
  OpenView();
  Select({first});
  const QStringList one_audio = Entries();
  EXPECT_EQ(one_audio.first(), "工具");
  EXPECT_EQ(one_audio.last(), "升降调");
  QStringList tools;
  for (const QAction* action : Entry("工具")->menu()->actions()) tools.append(action->text());
  EXPECT_EQ(tools, (QStringList{"人声伴奏分离", "手动测速", "人声转midi"}));
  // The empty first text is a separator behind the tools entry.
  EXPECT_EQ(one_audio.mid(1, 7), (QStringList{"", "剪切", "复制", "粘贴", "克隆", "删除", "分割"}));

  // One sung block, then two audio blocks: the first selection fails on the kind, the second on
  // the number.
  for (const auto& selection :
       {QList<std::shared_ptr<Pattern>>{sung}, QList<std::shared_ptr<Pattern>>{first, second}}) {
    Select(selection);
    const QStringList entries = Entries();
    EXPECT_FALSE(entries.contains("工具"));
    EXPECT_FALSE(entries.contains("升降调"));
  }
}

TEST_F(PatternMenuTest, PasteIsEnabledOnlyWithPatternsOnTheClipboard) {
  const auto sung = AddSingPattern(*AddSingTrack(work()), 0, 1920);
  OpenView();
  Select({sung});
  // Entry builds a new menu on every call, so a check sees the clipboard as it is at that moment.
  // Notes on it don't enable pasting.
  EXPECT_FALSE(Entry("粘贴")->isEnabled());
  board_.set_clip_type(CvClipBoard::kClipNotes);
  EXPECT_FALSE(Entry("粘贴")->isEnabled());
  board_.set_clip_type(CvClipBoard::kClipPatterns);
  EXPECT_TRUE(Entry("粘贴")->isEnabled());
}

TEST_F(PatternMenuTest, MuteUnmutesAllWhenOneIsMutedElseMutesAllInOneStep) {
  const auto track = AddSingTrack(work());
  const auto first = AddSingPattern(*track, 0, 1920);
  const auto second = AddSingPattern(*track, 3840, 1920);
  second->set_mute(true);
  OpenView();
  Select({first, second});
  // One muted block of two is enough for the unmute entry. After it neither is muted, so the menu
  // offers muting instead.
  ASSERT_NE(Entry("解除静音"), nullptr);
  Entry("解除静音")->trigger();
  EXPECT_FALSE(first->mute());
  EXPECT_FALSE(second->mute());
  EXPECT_EQ(stack().count(), 1);
  ASSERT_NE(Entry("静音"), nullptr);
  Entry("静音")->trigger();
  EXPECT_TRUE(first->mute());
  EXPECT_TRUE(second->mute());
  EXPECT_EQ(stack().count(), 2);
}

TEST_F(PatternMenuTest, RenameTidiesTheTypedNameForEverySelectedPattern) {
  const auto track = AddSingTrack(work());
  const auto first = AddSingPattern(*track, 0, 1920);
  const auto second = AddSingPattern(*track, 3840, 1920);
  OpenView();
  const QString sixty = QString(" x").repeated(30);
  // In the first case the outer blanks are dropped and the inner run of three shrinks to one.
  const struct {
    QString typed;
    QString name;
  } cases[] = {{"  a   b ", "a b"}, {sixty, sixty.left(50)}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed.toStdString());
    Select({first, second});
    Entry("重命名")->trigger();
    auto* dialog = OpenDialog<OpEditDialog>();
    ASSERT_NE(dialog, nullptr);
    // With two patterns selected the field starts empty, even in the second pass, where both share
    // a name.
    EXPECT_TRUE(dialog->findChild<QPlainTextEdit*>()->toPlainText().isEmpty());
    const int steps = stack().count();
    emit dialog->ConfirmContent(c.typed);
    EXPECT_EQ(first->name(), c.name);
    EXPECT_EQ(second->name(), c.name);
    EXPECT_EQ(stack().count(), steps + 1);
    delete dialog;
  }
}

TEST_F(PatternMenuTest, AnEmptyNameIsRefusedWithAnErrorToast) {
  const auto sung = AddSingPattern(*AddSingTrack(work()), 0, 1920);
  sung->set_name("old");
  OpenView();
  Select({sung});
  Entry("重命名")->trigger();
  auto* dialog = OpenDialog<OpEditDialog>();
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(dialog->findChild<QPlainTextEdit*>()->toPlainText(), "old");
  emit dialog->ConfirmContent(QString());
  EXPECT_EQ(sung->name(), "old");
  EXPECT_EQ(ToastText(), "输入为空");
  EXPECT_EQ(ToastLevel(), ToastMsg::TOAST_ERROR);
  EXPECT_EQ(stack().count(), 0);
}

TEST_F(PatternMenuTest, ARenameSkipsPatternsWhoseBlocksWentWhileTheDialogWasOpen) {
  const auto track = AddSingTrack(work());
  const auto kept = AddSingPattern(*track, 0, 1920);
  const auto gone = AddSingPattern(*track, 3840, 1920);
  OpenView();
  Select({kept, gone});
  Entry("重命名")->trigger();
  auto* dialog = OpenDialog<OpEditDialog>();
  ASSERT_NE(dialog, nullptr);
  // Takes the block of one pattern out of the scene while the dialog is open; gone still holds the
  // pattern, so its name can be checked.
  state_->SyncPatternToScene(track, gone, true, false);
  emit dialog->ConfirmContent("new");
  EXPECT_EQ(kept->name(), "new");
  EXPECT_NE(gone->name(), "new");
}

TEST_F(PatternMenuTest, TranspositionPushesOneStepOnlyForANewValue) {
  const auto clip = AddClip(*AddAudioTrack(work()), 0);
  clip->set_pitch(2.7f);
  OpenView();
  Select({clip});
  Entry("升降调")->trigger();
  auto* dialog = OpenDialog<RisingFallingToneDialog>();
  ASSERT_NE(dialog, nullptr);
  // 2.7 is shown cut to 2, not rounded to 3. Confirming that 2 counts as no change, so there is no
  // undo step.
  EXPECT_EQ(dialog->findChild<QLineEdit*>()->text().toInt(), 2);
  emit dialog->notifyToneChange(2);
  EXPECT_EQ(stack().count(), 0);
  delete dialog;

  // Set directly on the clip, without an undo step, so the one history entry below is the change
  // from 0 to 3.
  clip->set_pitch(0);
  Entry("升降调")->trigger();
  dialog = OpenDialog<RisingFallingToneDialog>();
  ASSERT_NE(dialog, nullptr);
  emit dialog->notifyToneChange(3);
  EXPECT_FLOAT_EQ(clip->pitch(), 3);
  EXPECT_EQ(HistoryTexts(), QStringList{"对音频分片进行升降调"});
  Undo();
  EXPECT_FLOAT_EQ(clip->pitch(), 0);
}

TEST_F(PatternMenuTest, TheCloudToolsReceiveTheAudioFile) {
  const auto clip = AddClip(*AddAudioTrack(work()), 0);
  clip->set_name("vocal");
  OpenView();
  Select({clip});
  // A spy records signals from its construction on, so both must exist before the entries are
  // triggered.
  QSignalSpy to_midi(CreateModuleService::instance(), &CreateModuleService::SnAddA2MTask);
  QSignalSpy split(CreateModuleService::instance(), &CreateModuleService::SnAddWaveSplitTask);
  ToolEntry("人声转midi")->trigger();
  ToolEntry("人声伴奏分离")->trigger();
  ASSERT_EQ(to_midi.count(), 1);
  EXPECT_EQ(to_midi[0][0].toString(), "/tmp/clip.wav");
  EXPECT_EQ(to_midi[0][1].value<std::shared_ptr<const AudioPattern>>(), clip);
  ASSERT_EQ(split.count(), 1);
  EXPECT_EQ(split[0][0].toString(), "/tmp/clip.wav");
  EXPECT_EQ(split[0][1].toString(), "vocal");
}

}  // namespace
}  // namespace cantiva::test
