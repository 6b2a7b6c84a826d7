/*
 * Provides the export dialogs, the background task list and the task button in fixed states. The
 * states are set through the widgets' own calls, and the task rows get small real files to refer
 * to. Nothing is built until an entry's function is called, and each call makes a new widget that
 * the caller owns.
 */
#include "export_entries.h"

#include <QFile>
#include <QListWidget>
#include <QTemporaryDir>

#include "view/create/cloud_task/task_item.h"
#include "view/create/cloud_task/task_layout.h"
#include "view/create/cloud_task/task_loading.h"
#include "view/create/cloud_task/task_model.h"
#include "view/dialog/export/export_audio_progress_dialog.h"
#include "view/dialog/export/export_audio_setting_dialog.h"

namespace cantiva::gallery {

namespace {

constexpr int kShownPercent = 57;

std::unique_ptr<QWidget> ExportSettings() {
  auto dialog = std::make_unique<ExportAudioSettingDialog>(nullptr);
  // Ownership lies with the unique_ptr, so closing must not delete the dialog; the progress popup
  // needs the same.
  dialog->setAttribute(Qt::WA_DeleteOnClose, false);
  return dialog;
}

std::unique_ptr<QWidget> Progress(EXPORT_AUDIO_TYPE state) {
  auto popup = std::make_unique<ExportAudioProgressDialog>(nullptr);
  popup->setAttribute(Qt::WA_DeleteOnClose, false);
  // Only the exporting state is given a percentage, set before the state is applied; the other
  // three start from the popup's initial value.
  if (state == EXPORT_EXPORTING) popup->updateProgress(kShownPercent);
  popup->updateState(state);
  return popup;
}

// A source file for a listed task, in a folder that lasts as long as the gallery.
QString SourceFile(const QString& name, const QByteArray& content) {
  // A static folder is made on the first call and shared by later ones. Its destructor removes it
  // with its contents at exit, so a path must not be relied on after that.
  static QTemporaryDir folder;
  QFile file(folder.filePath(name));
  // If the file cannot be opened, the path is returned all the same and names no file written
  // here. Otherwise the QFile closes on return, so the content is written out before the task is
  // built.
  if (file.open(QIODevice::WriteOnly)) file.write(content);
  return file.fileName();
}

std::unique_ptr<QWidget> TaskList() {
  auto list = std::make_unique<TaskLayout>(nullptr);
  auto separation =
      std::make_shared<TaskModel>("wavsplit", SourceFile("伴奏分离.wav", "separation"),
                                  QDir::tempPath(), "wav", QString(), true, nullptr);
  separation->setDuration(400.0f);
  auto to_midi = std::make_shared<TaskModel>("wav2midi", SourceFile("清唱.wav", "vocal"), QString(),
                                             QString(), QString(), false, nullptr);
  to_midi->setDuration(30.0f);
  // The order counts: item(1) below is meant to be the row added first, the MIDI task, which
  // leaves the separation task running.
  list->AddTask(to_midi);
  list->AddTask(separation);
  // The older row has failed.
  auto* rows = list->findChild<QListWidget*>("task_list_");
  // This relies on the list widget's object name and on TaskItem being the row widget's type.
  // Renaming the list would make findChild return null here.
  static_cast<TaskItem*>(rows->itemWidget(rows->item(1)))->ChangeState(true);
  return list;
}

std::unique_ptr<QWidget> TaskButton() {
  auto host = std::make_unique<QWidget>();
  // The host is exactly the button's size, so no ground shows around it; as the parent, it also
  // deletes the button.
  host->setFixedSize(TaskLoading::kSide, TaskLoading::kSide);
  auto* button = new TaskLoading(host.get());
  button->show();
  return host;
}

}  // namespace

std::vector<GalleryEntry> ExportEntries() {
  return {
      {"export_audio_setting", ExportSettings},
      {"export_progress_preparing", [] { return Progress(EXPORT_PREPARING); }},
      {"export_progress_exporting", [] { return Progress(EXPORT_EXPORTING); }},
      {"export_progress_failed", [] { return Progress(EXPORT_FAILED); }},
      {"export_progress_finished", [] { return Progress(EXPORT_FINISHED); }},
      {"task_list", TaskList},
      {"task_button", TaskButton},
  };
}

}  // namespace cantiva::gallery
