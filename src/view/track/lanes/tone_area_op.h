#pragma once

#include "view/track/lanes/segment_area_op.h"

namespace cantiva {

// The key lane: the song's keys by bar, labelled with the key's text ("-" for none). Drags and
// inserts go to whole bars; a label opens the key menu.
class ToneAreaOp : public SegmentAreaOp {
  Q_OBJECT

 public:
  ToneAreaOp(LaneHost* host, QObject* parent);

  void InsertNewTone() { InsertNew(); }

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
  void ShowValueAction(int key) override { ShowSetToneMenu(key); }
  Texts texts() const override;

 private:
  void ShowSetToneMenu(int key);
};

}  // namespace cantiva
