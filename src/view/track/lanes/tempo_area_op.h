#pragma once

#include "view/track/lanes/segment_area_op.h"

namespace cantiva {

// The tempo lane: the song's tempos by tick, labelled with one decimal. Drags and inserts snap
// to the beat grid; a label opens the tempo dialog.
class TempoAreaOp : public SegmentAreaOp {
  Q_OBJECT

 public:
  TempoAreaOp(LaneHost* host, QObject* parent);

  void InsertNewTempo() { InsertNew(); }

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
  void ShowValueAction(int key) override { ShowBpmSetDialog(key); }
  Texts texts() const override;

 private:
  void ShowBpmSetDialog(int key);
};

}  // namespace cantiva
