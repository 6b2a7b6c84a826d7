#pragma once

#include <QPoint>
#include <QRect>
#include <QString>
#include <QWidget>

#include "view/create/top_bar/top_bar_contract.h"
#include "view/create/top_bar/top_tool_bar_form.h"

namespace cantiva {

class TopBarPresenter;

// The 48-pixel strip across the top of the editor: the singer-library switch, undo and redo,
// the transport (play/pause, stop, MIDI record, loop), the song information (time, bar and
// beat, tempo with the metronome, time signature, key), the master level, the material-library
// switch and the export button.
//
// Playback is two-staged: play raises the transport's playing flag and asks for singing; the
// engine runs only while the fragments under the playhead are sung (CheckStartPlay,
// CheckCanPlay). Everything that plays or pauses clicks the play button, so its checked state
// and the request always go together.
//
// The fields commit when they lose the focus (Return only drops it): the bar watches them and
// never consumes an event it sees. User-interface thread only.
class TopToolBar : public QWidget, public TopBarContract::ViewInterface {
  Q_OBJECT

 public:
  explicit TopToolBar(QWidget* parent = nullptr);
  ~TopToolBar() override;

  void InitView() override;
  void InitData() override;
  void ForcePlay() override;
  void ForcePause() override;
  void VSTStateChanged(bool play_state_changed) override;

  // Applies a typed or picked time signature "x/y" as one undo step.
  void SetBeat(const QString& text);
  void ShowBeatMenu();
  void ShowToneMenu();
  // Drops the focus of the field being edited, which commits it.
  void ClearInputWidgetFocus();

  // Geometry for the guides, in the bar's coordinates.
  QRect GetToolCenterRect() const;
  QRect GetSongInfoRect() const;
  QRect GetPlayBtnRect() const;
  QRect GetMaterialBtnRect() const;
  QPoint GetRecordBtnPos() const;

  const TopToolBarForm& form() const { return form_; }
  TopBarPresenter* presenter() const { return presenter_; }

 public slots:
  void ExportAudio();
  void ExportMidi();
  void CheckStartPlay() override;
  void CheckCanPlay() override;
  void RefreshTime() override;
  void RefreshBpm() override;
  void RefreshBeat() override;
  void RefreshTone() override;
  void RefreshPlayState() override;
  void SlUndoStateChanged(bool can);
  void SlRedoStateChanged(bool can);
  void on_singer_widget_switch__clicked();
  void on_singer_widget_switch__stateChanged(int state);
  void on_stop_btn__clicked();
  void on_play_or_pause_btn__clicked(bool checked);
  void ChangePlayStatus(bool play);
  void on_loop_btn__clicked(bool checked);
  void on_metronome_btn_clicked(bool checked);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void InitTips();
  void InitUndoRedo();
  void InitTimeControl();
  void InitBeatControl();
  void InitBpmEdit();
  void InitBeatEdit();
  void InitToneEdit();
  void InitMixerLevel();
  void InitMidiRecord();
  void InitMaterial();
  // Return and Enter only drop the field's focus.
  void DropFocusOnReturn(QWidget* field);

  void CommitTempo();
  void SeekToTypedTime();
  void SeekToTypedBarBeat();
  void ApplyTone(const QString& tone);

  void OnRecordClicked();
  void OnRecordStatus(int status);
  void OnMachineControl(int command);
  void ShowMasterLevel(int track_id, float left, float right);
  // A control's rectangle mapped into the bar.
  QRect RectInBar(const QWidget* control) const;
  QList<QObject*> WatchedObjects() const;

  TopToolBarForm form_;
  TopBarPresenter* presenter_ = nullptr;
  QWidget* master_volume_ = nullptr;
  int master_track_id_ = -1;
};

}  // namespace cantiva
