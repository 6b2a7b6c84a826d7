// The track view's audio imports and file dialogs: files from the main window's import
// commands, the rows' menus and double clicks, drops, the material library and the cloud
// tools become patterns as one undo step each.

#include <QFileInfo>
#include <QUndoCommand>

#include "models/hub/model_provider.h"
#include "models/local/setting_keys.h"
#include "models/telemetry/sensor_center.h"
#include "util/path_utils.h"
#include "view/common/file_chooser/file_chooser.h"
#include "view/common/toast/cv_toast.h"
#include "view/dialog/bgm/import_bgm_dialog.h"
#include "view/dialog/common/remembered_folder.h"
#include "view/dialog/song_common/tempo_limits.h"
#include "view/edit/audio/audio_bridge.h"
#include "view/edit/audio/audio_control.h"
#include "view/edit/session/song_edits.h"
#include "view/edit/session/song_session.h"
#include "view/track/scene/track_scene.h"
#include "view/track/scene/track_state.h"
#include "view/track/scene/track_widget.h"
#include "view/undo/command/pattern_changed_cmd.h"
#include "view/undo/command/song_tempo_edit_command.h"
#include "works/bean/constants.h"
#include "works/bean/track/audio_track.h"
#include "works/bean/work.h"

namespace cantiva {

namespace {

int TrackCount() {
  const std::shared_ptr<const Work> work = SongSession::instance()->work();
  // No open song counts as no tracks, so the limit check passes then; the import steps check for
  // the song themselves.
  return work ? work->TrackSize() : 0;
}

QString FolderOf(const QString& path) { return QFileInfo(path).absolutePath(); }

}  // namespace

void TrackState::ConnectTransportImports() {
  AudioControl* control = AudioControl::instance();
  // Playback is paused before the file dialog opens. The null track asks for a new one, and tick 0
  // puts the import at the start of the song.
  connect(control, &AudioControl::ImportAudio, this, [this, control] {
    emit control->ForcePause();
    ImportAudioForFileSelectDialog(nullptr, 0);
  });
  connect(control, &AudioControl::ImportMidi, this, [this, control] {
    emit control->ForcePause();
    ImportMidiForFileSelectDialog(nullptr, 0);
  });
}

void TrackState::ImportAudioForFileSelectDialog(const std::shared_ptr<const AudioTrack>& track,
                                                int tick) {
  // When file_imports_ is set it takes over the whole request, and the dialog below is not shown.
  if (file_imports_ != nullptr) {
    file_imports_->ImportAudioForFileSelectDialog(track, tick);
    return;
  }
  const RememberedFolder folder(settings::kPreferencesImportAudioPath);
  const QString filter = tr("音频文件 (%1);;所有文件 (*.*)").arg(kAudioFileFilter);
  const QString path =
      FileChooser::instance()->ChooseOpenFile(widget(), tr("导入音频"), folder.Load(), filter);
  // A cancelled dialog gives an empty path. Leaving here keeps the remembered folder as it was.
  if (path.isEmpty()) return;
  folder.Store(FolderOf(path));
  // The tempo passed here is not applied: with from_material false, HandleAudioImport leaves the
  // song's tempos alone.
  HandleAudioImport(path, track, tick, false, kDefaultImportBpm);
}

void TrackState::ImportMidiForFileSelectDialog(const std::shared_ptr<const SingTrack>& track,
                                               int tick) {
  if (file_imports_ != nullptr) {
    file_imports_->ImportMidiForFileSelectDialog(track, tick);
    return;
  }
  if (!RoomForImportedTracks(1)) return;
  const RememberedFolder folder(settings::kPreferencesImportMidiPath);
  const QString path = FileChooser::instance()->ChooseOpenFile(
      widget(), tr("导入 MIDI"), folder.Load(), tr("MIDI 文件 (*.mid *.midi);;所有文件 (*.*)"));
  if (path.isEmpty()) return;
  folder.Store(FolderOf(path));
  HandleMidiImport(path, track, tick, false, QString());
}

bool TrackState::RoomForImportedTracks(int new_tracks) const {
  // Filling the song exactly to kMaxTracks is allowed; one more is refused. The refusal is shown
  // here, so callers only have to return.
  if (TrackCount() + new_tracks <= kMaxTracks) return true;
  CvToast::instance()->showTips(ToastMsg::TOAST_INFO, tr("超出最大轨道限制"));
  return false;
}

void TrackState::HandleAudioImport(const QString& path,
                                   const std::shared_ptr<const AudioTrack>& track, int tick,
                                   bool from_material, float bpm) {
  // Only an import that has to make its own track needs room for one.
  if (!track && !RoomForImportedTracks(1)) return;
  // A duration of zero or less counts as a file that cannot be loaded. It is caught before
  // anything changes, because the pattern's length is worked out from it.
  const double duration = AudioBridge::instance()->GetAudioFileDuration(path);
  if (duration <= 0) {
    const QString reason = tr("音频加载错误");
    SensorCenter::instance()->SendAudioImportEvent(false, reason, from_material);
    CvToast::instance()->showTips(ToastMsg::TOAST_ERROR, tr("音频加载错误: %1").arg(path));
    return;
  }
  // An accompaniment without a usable tempo keeps the song's: clearing them and adding a
  // refused one would leave the song without any.
  const bool set_tempo = from_material && bpm > 0;
  const auto tempo = static_cast<float>(ClampDialogTempo(bpm));
  const bool ask = ModelProvider::instance()->LocalReqGetBoolData(
      settings::kGroupPreferences, settings::kPreferencesMaterialSetBpm,
      settings::kPreferencesMaterialSetBpmDefault);
  // The dialog appears only when there is a tempo to set and the preference says to ask. Material
  // with a bpm of 0 is imported at once without a tempo; with the preference off, a usable tempo
  // is set without asking.
  if (!set_tempo || !ask) {
    RunAudioImport(path, track, tick, duration, from_material, set_tempo, tempo);
    return;
  }
  auto* dialog = new ImportBgmDialog(widget());
  // The answer comes after this method has returned, so the lambda keeps its own copies of the
  // values. Rejecting the dialog drops the whole import, not just the tempo.
  connect(dialog, &QDialog::finished, this,
          [this, path, track, tick, duration, from_material, tempo](int result) {
            if (result != QDialog::Rejected) {
              RunAudioImport(path, track, tick, duration, from_material, true, tempo);
            }
          });
  dialog->open();
}

void TrackState::RunAudioImport(const QString& path, const std::shared_ptr<const AudioTrack>& track,
                                int tick, double duration, bool from_material, bool set_tempo,
                                float bpm) {
  // The song is fetched again here, since a dialog may have been open since the import began.
  const std::shared_ptr<const Work> work = SongSession::instance()->work();
  if (!work) return;
  const QString name = QFileInfo(path).baseName();
  auto* parent = new QUndoCommand();
  if (set_tempo) {
    // The tempo edit records the state on both sides of SetTempos, so the two RecordData calls
    // must stay around it. It is also the first child of the step, and the new tempo is set before
    // the pattern's length is converted to ticks.
    auto* tempo = new SongTempoEditCommand(parent);
    tempo->RecordData(true);
    SongSession::instance()->edits().SetTempos({std::make_shared<Tempo>(0, bpm)});
    tempo->RecordData(false);
  }
  std::shared_ptr<const Track> target = track;
  if (!target) {
    // The new track takes the same parent as the pattern, so undoing the import removes both. It
    // is made before the pattern's command, which needs it as its target.
    const std::shared_ptr<Track> made = CreateNewAudioTrack(parent, -1);
    made->set_name(name);
    target = made;
  }
  // The end is found in seconds and turned back into ticks, because a tick's duration depends on
  // the tempo where it lies. At a steady 120 BPM with 480 ticks to a quarter, a 2 second file at
  // tick 960 starts at 1 s and ends at 3 s, which is tick 2880, so the length is 1920. Converting
  // the duration alone would go wrong when the tempo changes on the way.
  const int length = work->SecondsToTick(work->TickToSeconds(tick) + duration) - tick;
  // The play window starts at 0 and has the full length, so the whole file is audible at first.
  auto pattern = std::make_shared<AudioPattern>(path, name, tick, length, 0, length);
  // The pattern's file path becomes what SaveAudioFile returns, in place of the path that was
  // chosen.
  pattern->set_file_path(PathUtils::SaveAudioFile(path));
  auto* added = new PatternChangedCmd(target, pattern, parent);
  added->SetBeforeExist(false);
  parent->setText(tr("导入音频"));
  if (scene_ != nullptr) scene_->clearSelection();
  SongSession::instance()->Push(parent);
  ExpandWorksDurationWhenNeed(pattern->real_pos() + pattern->real_dur());
  SensorCenter::instance()->SendAudioImportEvent(true, QString(), from_material);
}

}  // namespace cantiva
