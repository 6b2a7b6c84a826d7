#pragma once

#include <QRect>
#include <QWidget>
#include <memory>

#include "view/track/track_contract.h"

class QHBoxLayout;

namespace cantiva {

class SingTrack;
class TrackPresenter;
class TrackSingerWidget;
class TrackState;
class TrackWidget;

// The editor window's central page: the header strip with the track heads, a separator and
// the track view. It owns the track view's controller and answers the track module bus's
// requests that concern the page itself: recorded patterns, a track's new singer, material
// and cloud-tool imports, the rap guide's example track, a track kept by the singing-method
// switch and the mark guide's example mark.
//
// Construct it, then call InitView and InitData once each, in that order.
class TrackArea : public QWidget, public TrackContract::ViewInterface {
  Q_OBJECT

 public:
  // The singer of the rap guide's example track.
  static constexpr char kGuideRapSingerId[] = "fdf0e0c3-2b45-4dd3-b3c7-70fdfa55457f";

  explicit TrackArea(QWidget* parent);
  ~TrackArea() override;

  void InitView() override;
  void InitData() override;

  void SyncTracksBySwitchWorks() override;
  bool CreateNewSingerTrack(bool rap, const QString& singer_id) override;
  bool CreateNewAudioTrack() override;
  void SwitchPatternSelected(const std::shared_ptr<const SingPattern>& pattern) override;
  void PianoSoloChanged(const std::shared_ptr<const Track>& track) override;

  // Where the strip's add-track button and lane-area toggle are, in the parent's coordinates,
  // for the guides that point at them.
  QRect AddTrackPosition() const;
  QRect ControlBtnPosition() const;

  TrackState* state() const { return state_; }
  TrackWidget* track_widget() const { return track_widget_; }
  TrackSingerWidget* singer_widget() const { return singer_widget_; }

 private:
  // A material library item: a rhythm pattern ("flow") or an accompaniment ("beat").
  void ImportMaterial(const QString& path, const QString& type, const QString& title, float bpm);
  // The rap guide reached its example step (true) or closed (false).
  void GuideOp(bool start);
  void StartGuideTrack();
  void CloseGuideTrack();
  void SyncTrack(const std::shared_ptr<Track>& track);
  QRect ToParent(const QRect& in_page) const;

  QHBoxLayout* layout_ = nullptr;
  std::unique_ptr<TrackPresenter> presenter_;
  TrackState* state_ = nullptr;
  TrackWidget* track_widget_ = nullptr;
  TrackSingerWidget* singer_widget_ = nullptr;
  std::shared_ptr<const SingTrack> guide_track_;
};

}  // namespace cantiva
