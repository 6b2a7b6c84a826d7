/*
 * Gives the generic segment lane its time-signature behaviour, with the bar index as the key of an
 * entry. The overrides translate between keys, ticks and list positions and edit the TempoMap they
 * are handed. Changing a value starts at the menu, goes either through its text or through the
 * custom dialog, and ends in SetBeat(). Menu and dialog finish later than the call that opened
 * them, so the key is carried along and the entry's index is looked up from it.
 */
#include "view/track/lanes/beat_area_op.h"

#include <QCursor>

#include "models/hub/model_provider.h"
#include "models/local/setting_keys.h"
#include "view/canvas/current_work.h"
#include "view/canvas/cv_graphics_widget.h"
#include "view/canvas/song_position.h"
#include "view/common/menu/picker_menus.h"
#include "view/common/toast/cv_toast.h"
#include "view/dialog/tempo/time_signature_setting_dialog.h"
#include "view/track/lanes/lane_host.h"
#include "view/undo/command/song_beat_edit_command.h"
#include "works/bean/work.h"

namespace cantiva {

BeatAreaOp::BeatAreaOp(LaneHost* host, QObject* parent)
    : SegmentAreaOp(host, parent, PendingSnapshot::Of<SongBeatEditCommand>()) {}

int BeatAreaOp::EntryCount(const TempoMap& lists) const { return lists.BeatSize(); }

int BeatAreaOp::EntryKey(const TempoMap& lists, int index) const {
  return lists.GetBeatByIndex(index)->bar_index();
}

int BeatAreaOp::KeyToTick(const Work& work, int key) const { return work.GetTickByBarIndex(key); }

int BeatAreaOp::DragKey(const Work& work, int raw_tick) const {
  return work.GetBarIndexByTick(raw_tick);
}

int BeatAreaOp::InsertKey(const Work& work, int play_tick) const {
  return work.GetBarIndexByTick(play_tick);
}

QString BeatAreaOp::Label(const Work& work, int index) const {
  const std::shared_ptr<const Beat> beat = work.GetBeatByIndex(index);
  return QString::number(beat->x()) + "/" + QString::number(beat->y());
}

// Sorting restores the order after the bar has changed, so the index may name a different entry
// afterwards.
void BeatAreaOp::MoveEntry(TempoMap& lists, int index, int key) const {
  lists.GetBeatByIndex(index)->set_bar_index(key);
  lists.SortBeat();
}

// A new entry takes its signature from the user's preferences, or from the defaults if none is
// stored, and not from the signature in force at that bar. The result of AddBeat() is passed on to
// the caller.
bool BeatAreaOp::AddEntry(TempoMap& lists, int key) const {
  ModelProvider* store = ModelProvider::instance();
  const int x = store->LocalReqGetIntData(settings::kGroupPreferences, settings::kPreferencesBeatX,
                                          settings::kPreferencesBeatXDefault);
  const int y = store->LocalReqGetIntData(settings::kGroupPreferences, settings::kPreferencesBeatY,
                                          settings::kPreferencesBeatYDefault);
  return lists.AddBeat(key, x, y);
}

void BeatAreaOp::RemoveEntry(TempoMap& lists, int index) const { lists.RemoveBeat(index); }

SegmentAreaOp::Texts BeatAreaOp::texts() const {
  return {tr("删除拍号"), tr("无法操作起始位置拍号"), tr("相同位置已存在拍号")};
}

// Opens nothing when there is no current work or no entry has this key any more.
void BeatAreaOp::ShowSetBeatMenu(int key) {
  const std::shared_ptr<const Work> work = canvas::CurrentWork();
  const int index = work ? IndexOfKey(work->tempo_map(), key) : -1;
  if (index < 0) return;
  // Has no parent to delete it, so it deletes itself on closing.
  auto* menu = new MenuSetBeat(nullptr, Label(*work, index));
  menu->setAttribute(Qt::WA_DeleteOnClose);
  // The menu outlives this call, so the key is captured by value. Naming this as the context drops
  // the connection if the lane is destroyed first.
  connect(menu, &MenuSetBeat::SelectBeat, this,
          [this, key](const QString& text) { ApplyBeatText(key, text); });
  connect(menu, &MenuSetBeat::StartCustom, this, [this, key] { ShowCustomSetBeatDialog(key); });
  menu->popup(QCursor::pos());
}

void BeatAreaOp::ShowCustomSetBeatDialog(int key) {
  auto* dialog = new TimeSignatureSettingDialog(host_->widget());
  // The two numbers are read only on acceptance, so a cancelled dialog changes nothing.
  connect(dialog, &QDialog::accepted, this, [this, dialog, key] {
    SetBeat(key, dialog->GetTimeSignatureValue1(), dialog->GetTimeSignatureValue2());
  });
  // open() returns at once; the change happens in the handler above.
  dialog->open();
}

// The toast only informs: the signature is applied in either case.
void BeatAreaOp::ApplyBeatText(int key, const QString& text) {
  const song_position::TimeSignature signature = song_position::ParseTimeSignature(text);
  if (!signature.denominator_allowed) {
    CvToast::instance()->showTips(ToastMsg::TOAST_NORMAL, tr("只支持1、2、4、8、16哦~"));
  }
  SetBeat(key, signature.x, signature.y);
}

// ChangeEntryAt() supplies the lists and the entry's index; the lambda only sets the two numbers
// there.
void BeatAreaOp::SetBeat(int key, int x, int y) {
  ChangeEntryAt(key, [x, y](TempoMap& lists, int index) { lists.ModifyBeat(index, x, y); });
}

}  // namespace cantiva
