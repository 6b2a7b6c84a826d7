/*
 * Supplies the song's key list to the shared segment lane through its hooks. Positions are bar
 * indexes, so each one is turned into a tick through the song before it can be placed on the
 * canvas, and pointer or play ticks are turned back into bars. Changes run under the pending
 * snapshot of SongToneEditCommand. The value menu is tied to an entry by its bar and finds the
 * index again when a key is picked.
 */
#include "view/track/lanes/tone_area_op.h"

#include <QCursor>

#include "models/hub/model_provider.h"
#include "models/local/setting_keys.h"
#include "view/canvas/current_work.h"
#include "view/common/menu/picker_menus.h"
#include "view/track/lanes/lane_host.h"
#include "view/undo/command/song_tone_edit_command.h"
#include "works/bean/work.h"

namespace cantiva {

ToneAreaOp::ToneAreaOp(LaneHost* host, QObject* parent)
    : SegmentAreaOp(host, parent, PendingSnapshot::Of<SongToneEditCommand>()) {}

int ToneAreaOp::EntryCount(const TempoMap& lists) const { return lists.ToneSize(); }

int ToneAreaOp::EntryKey(const TempoMap& lists, int index) const {
  return lists.GetToneByIndex(index)->bar_index();
}

int ToneAreaOp::KeyToTick(const Work& work, int key) const { return work.GetTickByBarIndex(key); }

int ToneAreaOp::DragKey(const Work& work, int raw_tick) const {
  return work.GetBarIndexByTick(raw_tick);
}

int ToneAreaOp::InsertKey(const Work& work, int play_tick) const {
  return work.GetBarIndexByTick(play_tick);
}

QString ToneAreaOp::Label(const Work& work, int index) const {
  return work.GetToneByIndex(index)->tone();
}

// The sort can shift indexes, so callers must find the entry again by its bar.
void ToneAreaOp::MoveEntry(TempoMap& lists, int index, int key) const {
  lists.GetToneByIndex(index)->set_bar_index(key);
  lists.SortTone();
}

bool ToneAreaOp::AddEntry(TempoMap& lists, int key) const {
  const QString tone = ModelProvider::instance()->LocalReqGetQStrData(
      settings::kGroupPreferences, settings::kPreferencesTone,
      QString::fromUtf8(settings::kPreferencesToneDefault));
  return lists.AddTone(key, tone);
}

void ToneAreaOp::RemoveEntry(TempoMap& lists, int index) const { lists.RemoveTone(index); }

SegmentAreaOp::Texts ToneAreaOp::texts() const {
  return {tr("删除调号"), tr("无法操作起始位置调号"), tr("相同位置已存在调号")};
}

void ToneAreaOp::ShowSetToneMenu(int key) {
  // With no song open, or with the entry already gone, the index is -1 and no menu appears.
  const std::shared_ptr<const Work> work = canvas::CurrentWork();
  const int index = work ? IndexOfKey(work->tempo_map(), key) : -1;
  if (index < 0) return;
  auto* menu = new MenuSetTone(nullptr, Label(*work, index));
  menu->setAttribute(Qt::WA_DeleteOnClose);
  connect(menu, &MenuSetTone::SetTone, this, [this, key](const QString& tone) {
    ChangeEntryAt(
        key, [&tone](TempoMap& lists, int entry) { lists.GetToneByIndex(entry)->set_tone(tone); });
  });
  // popup() returns at once, so the menu outlives this call: it deletes itself on closing, and its
  // handler holds the bar by value.
  menu->popup(QCursor::pos());
}

}  // namespace cantiva
