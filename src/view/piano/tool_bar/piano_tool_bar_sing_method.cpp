/*
 * Fills the singing method menu from the open pattern's singer and carries a pick through a dialog
 * to the pattern. RefreshSingMethod builds the menu; a triggered entry goes through
 * SetSingMethodType to CreateSingMethodDialog, which applies the method once the dialog is
 * accepted. If the user asks for it, KeepPatternInNewTrack first puts a copy of the pattern in a
 * track of its own. current_method_action_ remembers the entry in force, so a declined dialog can
 * bring it back.
 */
#include <QAction>
#include <QActionGroup>
#include <QPushButton>

#include "models/module/track_module_service.h"
#include "models/work/user_work_center.h"
#include "view/common/menu/cv_menu.h"
#include "view/dialog/sing_method/sing_method_dialog.h"
#include "view/edit/session/song_edits.h"
#include "view/piano/roll/piano_state.h"
#include "view/piano/tool_bar/piano_tool_bar.h"
#include "view/piano/tool_bar/piano_tool_bar_form.h"
#include "view/undo/clipboard/cv_clip_board.h"
#include "works/bean/ai_singer.h"
#include "works/bean/singer_center.h"
#include "works/bean/singing_method.h"

namespace cantiva {

namespace {

// The singer's methods for the open pattern; empty when there is none to choose from.
QList<std::shared_ptr<SingingMethod>> MethodsOf(const PianoState& state) {
  if (!state.HasPattern()) return {};
  const std::shared_ptr<AISinger> singer =
      SingerCenter::instance()->GetSingerById(state.track()->singer_id());
  if (!singer) return {};
  return singer->getSingMethodList();
}

}  // namespace

void PianoToolBar::RefreshSingMethod() {
  const QList<std::shared_ptr<SingingMethod>> methods = MethodsOf(*state_);
  if (methods.isEmpty()) {
    form_->sing_method_container->hide();
    return;
  }
  form_->sing_method_container->show();
  auto* menu = new CvMenu(this, kMenuCommon);
  form_->sing_method->setMenu(menu);
  auto* group = new QActionGroup(this);
  // Checking one entry unchecks the others, which both the refresh and the declined dialog rely
  // on.
  group->setExclusive(true);
  const std::shared_ptr<const SingPattern> pattern = state_->pattern();
  std::shared_ptr<SingingMethod> shown;
  for (const std::shared_ptr<SingingMethod>& method : methods) {
    QAction* action = menu->addAction(QIcon(), method->getName());
    action->setCheckable(true);
    action->setChecked(false);
    action->setData(method->getId());
    group->addAction(action);
    // triggered is not emitted by setChecked, so marking the current entry below opens no dialog.
    connect(action, &QAction::triggered, this, [this, action](bool checked) {
      if (checked) SetSingMethodType(action);
    });
    if (method->getId() == pattern->sing_method_id()) {
      action->setChecked(true);
      current_method_action_ = action;
      shown = method;
    }
  }
  if (!shown) {
    // A pattern without a method the singer offers takes the singer's first one; this only
    // fills in what the pattern lacked, so it is no edit of the user's.
    shown = methods.first();
    edits().AdoptSingingMethod(pattern, shown->getId());
    // Entries were added in the order of the methods, so the first action belongs to
    // methods.first().
    current_method_action_ = menu->actions().first();
    current_method_action_->setChecked(true);
  }
  form_->sing_method->setText(shown->getName());
}

void PianoToolBar::SetSingMethodType(QAction* action) {
  if (!state_->pattern()) return;
  // Picking the entry already in force also triggers it; comparing the ids keeps the dialog from
  // opening for no change.
  if (action->data().toString() != state_->pattern()->sing_method_id()) {
    CreateSingMethodDialog(action);
  }
}

void PianoToolBar::OnTrackSingerChanged(const std::shared_ptr<const Track>& track) {
  // Only the track open in the piano roll matters here; the pointers are compared, so a change of
  // another track's singer is ignored.
  if (!track || track != std::static_pointer_cast<const Track>(state_->track())) return;
  // The id is reset before the refresh, because RefreshSingMethod reads it to decide which entry
  // to check.
  if (state_->pattern()) edits().AdoptSingingMethod(state_->pattern(), QString());
  RefreshSingMethod();
}

void PianoToolBar::CreateSingMethodDialog(QAction* action) {
  // Reset for each dialog, so an earlier answer does not carry over.
  keep_in_new_track_ = false;
  auto* dialog = new SingMethodDialog();
  connect(dialog, &SingMethodDialog::SaveInfo, this, [this, action](bool confirmed) {
    if (confirmed) {
      form_->sing_method->setText(action->iconText());
      current_method_action_ = action;
    } else if (current_method_action_) {
      // The menu has already checked the declined entry; checking the former one unchecks it
      // through the exclusive group.
      current_method_action_->setChecked(true);
      form_->sing_method->setText(current_method_action_->iconText());
    }
  });
  connect(dialog, &SingMethodDialog::CreatePatternToSaveInfo, this,
          [this](bool keep) { keep_in_new_track_ = keep; });
  if (dialog->exec() != QDialog::Accepted) return;
  // exec() runs its own event loop, so the pattern is fetched after it and may be null by now. The
  // method comes from current_method_action_, which the SaveInfo handler sets on confirmation.
  const std::shared_ptr<const SingPattern> pattern = state_->pattern();
  if (!pattern || !current_method_action_) return;
  const QString method_id = current_method_action_->data().toString();
  // The kept copy still holds the user's pitch, which the switch clears.
  if (keep_in_new_track_) KeepPatternInNewTrack(method_id);
  edits().SetSingingMethod(pattern, method_id);
  if (state_->scene()) state_->scene()->update();
}

void PianoToolBar::KeepPatternInNewTrack(const QString& method_id) {
  const std::shared_ptr<const SingTrack> track = state_->track();
  const int index = track->PatternIndex(state_->pattern());
  auto copy = std::dynamic_pointer_cast<SingTrack>(CvClipBoard::CopyTrack(track));
  if (!copy || index < 0) return;
  // The pattern is found in the copied track by its position: for index 2 of four patterns, the
  // copy keeps 2 and drops 0, 1 and 3.
  const std::shared_ptr<Pattern> kept = copy->patterns().value(index);
  // The loop runs over its own QList, since RemovePattern changes the track's patterns along the
  // way.
  for (const std::shared_ptr<Pattern>& other : QList(copy->patterns())) {
    if (other != kept) copy->RemovePattern(other);
  }
  if (const auto sung = std::dynamic_pointer_cast<SingPattern>(kept)) {
    // The copy sings with the method just chosen, as the pattern it keeps.
    sung->set_sing_method_id(method_id);
    if (const std::shared_ptr<const Work> work = UserWorkCenter::instance()->GetCurWork()) {
      work->MarkNotes(sung);
      work->ComputeNoteRapPitchToPattern(sung, false);
    }
  }
  // Announced last, when the copy holds just the kept pattern with its method set.
  emit TrackModuleService::instance()->SnSyncTrack(copy);
}

}  // namespace cantiva
