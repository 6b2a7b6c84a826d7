// The editor window's entries to the two cloud vocal tools, vocal to MIDI and vocal and
// accompaniment separation: from the Tools menu the user picks the audio file first, from an
// audio pattern's menu the file is known. A file of suitable length opens the tool's settings
// dialog, whose confirmation hands one task record to the background-task button.
#include <QFileInfo>

#include "models/local/setting_keys.h"
#include "models/telemetry/sensor_center.h"
#include "view/common/file_chooser/file_chooser.h"
#include "view/create/cloud_task/task_model.h"
#include "view/create/create_main_window.h"
#include "view/create/main_window_parts.h"
#include "view/create/window_modal.h"
#include "view/dialog/cloud/dry_limit_dialog.h"
#include "view/dialog/cloud/dry_to_midi_dialog.h"
#include "view/dialog/cloud/vocal_bgm_separate_dialog.h"
#include "view/dialog/common/remembered_folder.h"
#include "view/edit/audio/audio_bridge.h"
#include "works/bean/constants.h"

namespace cantiva {

namespace {

// The tools take audio of this many seconds, both ends included.
constexpr double kShortestToolAudioSeconds = 5.0;
constexpr double kLongestToolAudioSeconds = 300.0;
const QString kVocalToMidiTask = QStringLiteral("wav2midi");
const QString kSeparationTask = QStringLiteral("wavsplit");
const QString kVocalToMidiEvent = QStringLiteral("人声转midi");
const QString kSeparationEvent = QStringLiteral("人声伴奏分离");

// The analytics entry: a path handed in came from an audio pattern's menu.
QString ToolEntry(const QString& given_path) {
  return given_path.isEmpty() ? QStringLiteral("菜单栏入口") : QStringLiteral("右键音频入口");
}

}  // namespace

QString CreateMainWindow::ChooseToolAudio(const char* folder_key) {
  const RememberedFolder folder(folder_key);
  const QString file = FileChooser::instance()->ChooseOpenFile(
      this, tr("导入音频"), folder.Load(),
      tr("音频文件 (%1);;所有文件 (*.*)").arg(kAudioFileFilter));
  if (!file.isEmpty()) folder.Store(QFileInfo(file).absolutePath());
  return file;
}

std::optional<float> CreateMainWindow::ToolAudioDuration(const QString& path) {
  const double seconds = AudioBridge::instance()->GetAudioFileDuration(path);
  if (seconds <= 0.0) {
    showTips(tr("音频文件读取错误"), ToastMsg::TOAST_NORMAL);
    return std::nullopt;
  }
  if (seconds < kShortestToolAudioSeconds || seconds > kLongestToolAudioSeconds) {
    auto* notice = new DryLimitDialog(this);
    notice->show();
    return std::nullopt;
  }
  return static_cast<float>(seconds);
}

void CreateMainWindow::AddCloudTask(const std::shared_ptr<TaskModel>& task) {
  MainWindowParts::instance()->add_task(task_button_, task);
}

void CreateMainWindow::DryToMidi(const QString& path,
                                 const std::shared_ptr<const AudioPattern>& pattern) {
  const QString entry = ToolEntry(path);
  const QString file = path.isEmpty() ? ChooseToolAudio(settings::kPreferencesImportA2mPath) : path;
  if (file.isEmpty()) return;
  const std::optional<float> duration = ToolAudioDuration(file);
  if (!duration) return;
  auto* dialog = new DryToMidiDialog(this);
  connect(dialog, &DryToMidiDialog::StartCovert, this,
          [this, entry, file, pattern, seconds = *duration](bool apply_pitch) {
            SensorCenter::instance()->SendTaskEvent(kVocalToMidiEvent, entry);
            auto task = std::make_shared<TaskModel>(kVocalToMidiTask, file, QString(), QString(),
                                                    QString(), apply_pitch, pattern);
            task->setDuration(seconds);
            AddCloudTask(task);
          });
  OpenWindowModal(dialog);
}

void CreateMainWindow::WaveSplit(const QString& path, const QString& name) {
  const QString entry = ToolEntry(path);
  const QString file =
      path.isEmpty() ? ChooseToolAudio(settings::kPreferencesImportBgmSplitPath) : path;
  if (file.isEmpty()) return;
  const std::optional<float> duration = ToolAudioDuration(file);
  if (!duration) return;
  auto* dialog = new VocalBgmSeparateDialog(this);
  connect(
      dialog, &VocalBgmSeparateDialog::postSettingResult, this,
      [this, entry, file, name, seconds = *duration](const QString& folder, const QString& format) {
        SensorCenter::instance()->SendTaskEvent(kSeparationEvent, entry);
        auto task =
            std::make_shared<TaskModel>(kSeparationTask, file, folder, format, name, true, nullptr);
        task->setDuration(seconds);
        AddCloudTask(task);
      });
  OpenWindowModal(dialog);
}

}  // namespace cantiva
