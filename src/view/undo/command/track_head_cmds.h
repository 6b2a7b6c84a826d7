#pragma once

#include <QString>

#include "view/undo/command/track_value_cmd.h"
#include "works/bean/track/sing_track.h"

namespace cantiva {

class TrackNameCmd : public TrackValueCmd<QString> {
 public:
  TrackNameCmd(std::shared_ptr<const Track> track, QUndoCommand* parent = nullptr);
  void SetBefore(const QString& name) { before_ = name; }
  void SetAfter(const QString& name) { after_ = name; }

 protected:
  void Apply(const QString& name) override;
};

// The track's colour ("#RRGGBB"); the track view is repainted.
class TrackColorCmd : public TrackValueCmd<QString> {
 public:
  TrackColorCmd(std::shared_ptr<const Track> track, QUndoCommand* parent = nullptr);
  void SetBefore(const QString& color) { before_ = color; }
  void SetAfter(const QString& color) { after_ = color; }

 protected:
  void Apply(const QString& color) override;
};

// A singing track's singer, taken by all its singing patterns; pauses playback and interrupts
// synthesis, and tells the piano tool bar.
class TrackSingerCmd : public TrackValueCmd<QString, SingTrack> {
 public:
  TrackSingerCmd(std::shared_ptr<const SingTrack> track, QUndoCommand* parent = nullptr);
  void SetBefore(const QString& singer_id) { before_ = singer_id; }
  void SetAfter(const QString& singer_id) { after_ = singer_id; }

 protected:
  void Apply(const QString& singer_id) override;
};

}  // namespace cantiva
