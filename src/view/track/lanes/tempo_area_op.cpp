/*
 * Supplies the song's tempo list to the shared segment lane through its hooks. Positions are plain
 * ticks, so a key goes to the canvas unconverted, and both drags and inserts pass through the same
 * snap before they become keys. The base class decides when a hook runs and wraps the changes in
 * the pending snapshot of SongTempoEditCommand handed over in the constructor. The value dialog
 * remembers the entry's tick, not its index.
 */
#include "view/track/lanes/tempo_area_op.h"

#include "models/hub/model_provider.h"
#include "models/local/setting_keys.h"
#include "view/canvas/canvas_snapping.h"
#include "view/dialog/tempo/bpm_setting_dialog.h"
#include "view/track/lanes/lane_host.h"
#include "view/undo/command/song_tempo_edit_command.h"
#include "works/bean/work.h"

namespace cantiva {

TempoAreaOp::TempoAreaOp(LaneHost* host, QObject* parent)
    : SegmentAreaOp(host, parent, PendingSnapshot::Of<SongTempoEditCommand>()) {}

int TempoAreaOp::EntryCount(const TempoMap& lists) const { return lists.TempoSize(); }

int TempoAreaOp::EntryKey(const TempoMap& lists, int index) const {
  return lists.GetTempoByIndex(index)->pos();
}

int TempoAreaOp::KeyToTick(const Work&, int key) const { return key; }

int TempoAreaOp::DragKey(const Work&, int raw_tick) const {
  return AdsorbTick(scale_x_, raw_tick, false);
}

int TempoAreaOp::InsertKey(const Work&, int play_tick) const {
  return AdsorbTick(scale_x_, play_tick, false);
}

// One fixed decimal: 120 reads "120.0" and 98.46 reads "98.5", while the stored tempo keeps its
// precision.
QString TempoAreaOp::Label(const Work& work, int index) const {
  return QString::number(work.GetTempoByIndex(index)->tempo(), 'f', 1);
}

// Sorting can give the entry another index, so an index taken before this call must not be used
// after it.
void TempoAreaOp::MoveEntry(TempoMap& lists, int index, int key) const {
  lists.GetTempoByIndex(index)->set_pos(key);
  lists.SortTempo();
}

bool TempoAreaOp::AddEntry(TempoMap& lists, int key) const {
  const double tempo = ModelProvider::instance()->LocalReqGetDoubleData(
      settings::kGroupPreferences, settings::kPreferencesBpm, settings::kPreferencesBpmDefault);
  return lists.AddTempo(key, static_cast<float>(tempo));
}

void TempoAreaOp::RemoveEntry(TempoMap& lists, int index) const { lists.RemoveTempo(index); }

SegmentAreaOp::Texts TempoAreaOp::texts() const {
  return {tr("删除曲速"), tr("无法操作起始位置曲速"), tr("相同位置已存在曲速")};
}

void TempoAreaOp::ShowBpmSetDialog(int key) {
  auto* dialog = new BPMSettingDialog(nullptr);
  // The list may have changed by the time the dialog is accepted, so the entry is looked up again
  // by its tick.
  connect(dialog, &QDialog::accepted, this, [this, dialog, key] {
    const float tempo = dialog->GetBpmValue();
    ChangeEntryAt(key, [tempo](TempoMap& lists, int index) { lists.ModifyTempo(index, tempo); });
  });
  dialog->exec();
}

}  // namespace cantiva
