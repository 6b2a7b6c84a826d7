#pragma once

#include "view/track/lanes/segment_area_op.h"

namespace cantiva {

// The time-signature lane: the song's time signatures by bar, labelled "x/y". Drags and
// inserts go to whole bars; a label opens the time-signature menu, whose custom entry opens
// the time-signature dialog.
class BeatAreaOp : public SegmentAreaOp {
  Q_OBJECT

 public:
  BeatAreaOp(LaneHost* host, QObject* parent);

  void InsertNewBeat() { InsertNew(); }

 protected:
  int EntryCount(const TempoMap& lists) const override;
  int EntryKey(const TempoMap& lists, int index) const override;
  int KeyToTick(const Work& work, int key) const override;
  int DragKey(const Work& work, int raw_tick) const override;
  int InsertKey(const Work& work, int play_tick) const override;
  QString Label(const Work& work, int index) const override;
  void MoveEntry(TempoMap& lists, int index, int key) const override;
  bool AddEntry(TempoMap& lists, int key) const override;
  void RemoveEntry(TempoMap& lists, int index) const override;
  void ShowValueAction(int key) override { ShowSetBeatMenu(key); }
  Texts texts() const override;

 private:
  void ShowSetBeatMenu(int key);
  void ShowCustomSetBeatDialog(int key);
  // The menu's text, its denominator replaced by 4 (with a toast) when not an allowed one.
  void ApplyBeatText(int key, const QString& text);
  void SetBeat(int key, int x, int y);
};

}  // namespace cantiva
