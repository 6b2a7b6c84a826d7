// The pattern blocks' context menu and the operations behind its own entries. They act on the
// selected blocks, not on the clicked one.
#include <QCursor>
#include <QGraphicsScene>
#include <QMenu>

#include "models/module/create_module_service.h"
#include "view/common/menu/cv_menu.h"
#include "view/common/toast/cv_toast.h"
#include "view/dialog/edit/op_edit_dialog.h"
#include "view/dialog/speed_test/manual_speed_test_dialog.h"
#include "view/dialog/tone/rising_falling_tone_dialog.h"
#include "view/edit/session/song_session.h"
#include "view/track/item/base_pattern_item.h"
#include "view/track/scene/track_state.h"
#include "view/track/scene/track_widget.h"
#include "view/undo/clipboard/cv_clip_board.h"
#include "view/undo/command/pattern_cmds.h"
#include "works/bean/pattern/audio_pattern.h"

namespace cantiva {

namespace {

// The audio pattern of the only selected block; null otherwise.
std::shared_ptr<const AudioPattern> LoneSelectedAudio(const QGraphicsScene* scene) {
  if (scene == nullptr) return nullptr;
  const QList<QGraphicsItem*> selected = scene->selectedItems();
  // Counts every selected item of the scene, not just pattern blocks. A block selected together
  // with something else gives null, and so does a lone item that is no block.
  if (selected.size() != 1) return nullptr;
  const auto* block = dynamic_cast<const BasePatternItem*>(selected.first());
  return block ? std::dynamic_pointer_cast<const AudioPattern>(block->pattern()) : nullptr;
}

// What a typed name becomes: simplified, or its first characters as typed when it is longer
// than the limit.
QString NameFromTyped(const QString& typed) {
  // The length is measured before simplifying, so a long name made mostly of spaces is cut, not
  // simplified. A short one such as "  a   b " becomes "a b".
  if (typed.size() > TrackState::kMaxPatternNameChars) {
    return typed.left(TrackState::kMaxPatternNameChars);
  }
  return typed.simplified();
}

}  // namespace

void TrackState::ShowPatternMenu(BasePatternItem*) {
  // The menu lives on the heap because popup returns at once, while the menu is still open; a
  // local one would be destroyed right away.
  auto* menu = new CvMenu(nullptr, kMenuDefault);
  FillPatternMenu(*menu);
  menu->popup(QCursor::pos());
}

void TrackState::FillPatternMenu(QMenu& menu) {
  const std::shared_ptr<const AudioPattern> audio = LoneSelectedAudio(scene());
  if (audio) {
    QMenu* tools = menu.addMenu(tr("工具"));
    const QString name = audio->name();
    // The entries hold the pattern found while the menu was filled, so a later change of the
    // selection does not redirect them.
    tools->addAction(tr("人声伴奏分离"), this, [audio, name] {
      emit CreateModuleService::instance()->SnAddWaveSplitTask(audio->file_path(), name);
    });
    tools->addAction(tr("手动测速"), this, &TrackState::ManualSpeedTest);
    tools->addAction(tr("人声转midi"), this, [audio] {
      emit CreateModuleService::instance()->SnAddA2MTask(audio->file_path(), audio);
    });
  }
  menu.addSeparator();
  CvClipBoard* board = CvClipBoard::instance();
  menu.addAction(tr("剪切"), board, &CvClipBoard::Cut);
  menu.addAction(tr("复制"), board, &CvClipBoard::Copy);
  QAction* paste = menu.addAction(tr("粘贴"), board, &CvClipBoard::Paste);
  // Pasting is offered only while the clipboard holds patterns, not when it holds something else
  // such as tracks.
  paste->setEnabled(board->clip_type() == CvClipBoard::kClipPatterns);
  menu.addAction(tr("克隆"), board, &CvClipBoard::Clone);
  menu.addAction(tr("删除"), board, &CvClipBoard::Delete);
  menu.addAction(tr("分割"), board, &CvClipBoard::Split);
  menu.addSeparator();
  // The label comes from the same test that MuteSelectedPattern uses to pick its target, so the
  // entry says what it will do.
  menu.addAction(SelectedPatternExistMute() ? tr("解除静音") : tr("静音"), this,
                 &TrackState::MuteSelectedPattern);
  menu.addAction(tr("重命名"), this, &TrackState::PatternRename);
  menu.addSeparator();
  if (audio) menu.addAction(tr("升降调"), this, &TrackState::AudioPatternToneChanged);
}

bool TrackState::SelectedPatternExistMute() const {
  for (const BasePatternItem* item : SelectedPatternItemList()) {
    if (item->pattern()->mute()) return true;
  }
  return false;
}

void TrackState::MuteSelectedPattern() {
  // One muted block is enough to unmute them all. With one of three muted, all three end up
  // audible; with none muted, all three go silent. The target is fixed before the loop so that
  // each block gets the same value.
  const bool target = !SelectedPatternExistMute();
  for (BasePatternItem* item : SelectedPatternItemList()) {
    item->BeginPreview();
    item->set_preview_mute(target);
  }
  // Each block only holds a preview until this call commits them together.
  CommitPatternPreviews(true, nullptr);
}

void TrackState::PatternRename() {
  const QList<BasePatternItem*> selected = SelectedPatternItemList();
  // The patterns are kept, not their blocks: the dialog does not stop the program, and a block may
  // be gone by the time a name is confirmed.
  QList<std::shared_ptr<const Pattern>> patterns;
  for (const BasePatternItem* item : selected) patterns.append(item->pattern());
  auto* dialog = new OpEditDialog(widget());
  dialog->setAttribute(Qt::WA_DeleteOnClose);
  dialog->setTitle(tr("修改名称"));
  // One block offers its present name for editing. Several have no common name, so the field
  // starts empty.
  dialog->setContent(selected.size() == 1 ? selected.first()->pattern()->name() : QString());
  connect(dialog, &OpEditDialog::ConfirmContent, dialog,
          [this, patterns](const QString& text) { RenamePatterns(patterns, text); });
  dialog->open();
}

void TrackState::RenamePatterns(const QList<std::shared_ptr<const Pattern>>& patterns,
                                const QString& typed) {
  // Empty input is refused before a preview begins, so there is nothing to roll back.
  if (typed.isEmpty()) {
    CvToast::instance()->showTips(ToastMsg::TOAST_ERROR, tr("输入为空"));
    return;
  }
  const QString name = NameFromTyped(typed);
  // The blocks are looked up now: another song may have been opened meanwhile.
  for (const std::shared_ptr<const Pattern>& pattern : patterns) {
    BasePatternItem* item = GetPatternItemByPattern(pattern);
    // A pattern that no longer has a block is skipped, and the others are still renamed.
    if (item == nullptr) continue;
    item->BeginPreview();
    item->set_preview_name(name);
  }
  CommitPatternPreviews(true, nullptr);
}

void TrackState::AudioPatternToneChanged() {
  const QList<BasePatternItem*> selected = SelectedPatternItemList();
  // Works on the first selected block only. An empty selection, or a first block that is not
  // audio, ends the method without a dialog.
  const auto audio =
      selected.isEmpty()
          ? nullptr
          : std::dynamic_pointer_cast<const AudioPattern>(selected.first()->pattern());
  if (!audio) return;
  // The dialog works in whole steps, so a fraction is cut off: a pitch of 2.7 is shown as 2.
  const int current = static_cast<int>(audio->pitch());
  auto* dialog = new RisingFallingToneDialog(current, widget());
  dialog->setAttribute(Qt::WA_DeleteOnClose);
  connect(dialog, &RisingFallingToneDialog::notifyToneChange, this, [this, audio](int value) {
    // Choosing the value already in force adds no undo step. The pitch is read when the signal
    // arrives, not when the dialog was opened, and SetBefore uses that reading too.
    if (value == static_cast<int>(audio->pitch())) return;
    auto* command = new PatternToneCmd(audio);
    command->setText(tr("对音频分片进行升降调"));
    command->SetBefore(audio->pitch());
    command->SetAfter(static_cast<float>(value));
    SongSession::instance()->Push(command);
  });
  dialog->open();
}

void TrackState::ManualSpeedTest() {
  auto* dialog = new ManualSpeedTestDialog(widget());
  dialog->setAttribute(Qt::WA_DeleteOnClose);
  dialog->show();
  // Called after show, so the dialog is already visible when it runs.
  dialog->SpeedDialogShowed();
}

}  // namespace cantiva
