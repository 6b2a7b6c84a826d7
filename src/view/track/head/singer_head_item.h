#pragma once

#include <QList>
#include <QPointF>
#include <QString>
#include <QWidget>
#include <memory>
#include <utility>

#include "view/track/head/singer_head_form.h"
#include "view/track/head/singer_head_label.h"
#include "works/bean/track/sing_track.h"
#include "works/bean/track/track.h"

class QUndoCommand;

namespace cantiva {

class TrackState;
class VolumeSetWidget;

// The head of one track in the column left of the track rows: avatar, colour strip, name,
// mute and solo, the volume fader with its meter, the pan knob and, on singing tracks, the
// reverb switch, level and preset. It selects tracks by click, starts the reorder drag, takes
// a singer dropped from the singer library and opens the track menu (clipboard and colour).
// Every change ends as one undo step. Made only by BaseTrackHeadWidgetFactory.
//
// MIME formats: the reorder drag carries kTrackIndexMime (the track's index as decimal
// text), the singer library's drag kSingerMimeType (the singer's id). User-interface thread only.
class SingerHeadItem : public QWidget {
  Q_OBJECT

 public:
  static constexpr char kTrackIndexMime[] = "application/x-Cantiva-trackindex";

  SingerHeadItem(const std::shared_ptr<const Track>& track, TrackState* state, QWidget* parent);
  ~SingerHeadItem() override;

  bool IsSingerTrack() const;
  bool IsRapTrack() const;
  bool IsAudioTrack() const;
  const std::shared_ptr<const Track>& track() const { return track_; }

  void SetHeadImgType(SingerHeadLabel::DrawType type);
  void RefreshSelectItem();
  void RefreshSoloMute();
  void RefreshParams();
  void ResetTrackColor();

  const SingerHeadForm& form() const { return form_; }
  VolumeSetWidget* volume() const { return volume_; }

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void enterEvent(QEnterEvent* event) override;
  void leaveEvent(QEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dragLeaveEvent(QDragLeaveEvent* event) override;
  void dropEvent(QDropEvent* event) override;

 private:
  using TrackColors = QList<std::pair<std::shared_ptr<const Track>, QString>>;

  void InitView();
  void InitTitleEdit();
  void InitMuteAndSolo();
  void VolumeEdit();
  void InitPanEdit();
  void InitReverbEdit();
  void RefreshReverb();
  std::shared_ptr<const SingTrack> sing_track() const;
  int TrackIndex() const;

  void ClickSolo();
  void ClickMute();
  // One step from the track's flags now to these.
  void PushSoloMute(bool solo, bool mute);
  void CommitName(const QString& name);
  void CommitPan(bool final, double pan, double before);
  void SwitchReverb(bool on);
  void CommitReverbLevel(float level);
  void OpenReverbMenu(bool checked);
  void ChooseReverbType(int type);
  void PushReverb(bool on_before, int type_before, float db_before, bool on, int type, float db);

  void StartReorderDrag(const QPointF& position);
  void ShowContextMenu();
  // The selected tracks, last index first, with their colours now.
  TrackColors SelectedTrackColors() const;
  // One step "设置轨道颜色" for every selected track whose colour differs from `color`.
  void ApplyPaletteColor(const QString& color);
  void RunMoreColors();
  void PreviewColors(const TrackColors& tracks, const QString& color);
  void RestoreColors(const TrackColors& tracks);
  void DropSinger(QDropEvent* event);
  void ReplaceSinger(const QString& singer_id);

  SingerHeadForm form_;
  std::shared_ptr<const Track> track_;
  TrackState* state_;
  VolumeSetWidget* volume_ = nullptr;
  QPointF press_position_;
};

}  // namespace cantiva
