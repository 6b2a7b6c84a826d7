/*
 * Collects a name and a folder for an export and hands them on through postSettingResult; no MIDI
 * file is written here. The constructor builds the form first, then fills it from the remembered
 * folder and the front work's path. The confirm button and the confirm key both end in onPost,
 * which checks the input, asks about an existing file, closes the dialog and then emits.
 */
#include "view/dialog/midi/export_midi_dialog.h"

#include <QFile>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

#include "models/work/user_work_center.h"
#include "view/common/toast/cv_toast.h"
#include "view/dialog/common/dialog_parts.h"
#include "view/dialog/common/folder_row.h"
#include "view/dialog/common/remembered_folder.h"
#include "view/dialog/common/titled_frame.h"
#include "view/dialog/confirm/common_confirm_dialog.h"
#include "view/dialog/midi/export_midi_name.h"

namespace cantiva {

namespace {

constexpr char kFolderKey[] = "preferences_export_midi_path";
constexpr char kMidiExtension[] = ".mid";
constexpr QSize kDialogSize{360, 190};
constexpr int kBodyMargin = 20;
constexpr int kRowSpacing = 14;
constexpr int kLabelWidth = 60;

}  // namespace

ExportMidiDialog::ExportMidiDialog(QWidget* parent) : QDialog(parent) {
  setObjectName("ExportMidiDialog");
  dialog_parts::MakeFramelessTranslucent(this);
  setFixedSize(kDialogSize);
  const titled_frame::Panels panels = titled_frame::Make(this, tr("MIDI 导出设置"));

  auto* column = new QVBoxLayout(panels.body);
  column->setContentsMargins(kBodyMargin, kBodyMargin, 0, 0);
  column->setSpacing(kRowSpacing);
  auto* name_row = new QHBoxLayout();
  name_row->setContentsMargins(0, 0, kBodyMargin, 0);
  auto* name_label = new QLabel(tr("文件名称"), panels.body);
  name_label->setProperty("dialogText", true);
  name_label->setFixedWidth(kLabelWidth);
  name_edit_ = new QLineEdit(panels.body);
  name_edit_->setObjectName("name_edit");
  name_edit_->setMaxLength(kMaxNameLength);
  // Screens what the user types or pastes. The suggested name set further down comes from
  // ExportMidiName, which has already removed the separators and cut the length.
  name_edit_->setValidator(
      new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[^/\\\\]*")), name_edit_));
  name_row->addWidget(name_label);
  name_row->addWidget(name_edit_, 1);
  column->addLayout(name_row);
  folder_row_ = new FolderRow(panels.body);
  folder_row_->setContentsMargins(0, 0, kBodyMargin, 0);
  column->addWidget(folder_row_);
  column->addStretch();
  const titled_frame::Buttons buttons = titled_frame::MakeButtons(panels.body, tr("确认"));
  column->addWidget(buttons.row);
  titled_frame::ApplyStyle(this);

  folder_row_->setFolder(RememberedFolder(kFolderKey).Load());
  const UserWorkCenter* works = UserWorkCenter::instance();
  name_edit_->setText(
      ExportMidiName(works->GetWorkFilePath(works->GetFrontWorkId()), kMaxNameLength));

  connect(buttons.confirm, &QPushButton::clicked, this, &ExportMidiDialog::onPost);
  connect(buttons.cancel, &QPushButton::clicked, this, &ExportMidiDialog::onCancel);
  connect(folder_row_->folderButton(), &QPushButton::clicked, this,
          &ExportMidiDialog::showSelFileDialog);
}

void ExportMidiDialog::onPost() {
  const QString name = name_edit_->text();
  const QString folder = folder_row_->folder();
  // Either one being empty leaves the dialog open with the input as it was.
  if (name.isEmpty() || folder.isEmpty()) {
    CvToast::instance()->showTips(ToastMsg::TOAST_NORMAL, tr("路径或文件名不能为空哦"));
    return;
  }
  // The extension is added for the test only: folder "/music" and name "song" look for
  // "/music/song.mid". Declining the question returns to the form.
  if (QFile::exists(folder + "/" + name + kMidiExtension)) {
    auto* question = new CommonConfirmDialog(this);
    if (question->exec() != QDialog::Accepted) return;
  }
  // The dialog is closed before the receivers run, so they do not work behind an open form. They
  // get the local copies taken above, the name still without its extension. A cancelled dialog
  // leaves the remembered folder unchanged.
  accept();
  RememberedFolder(kFolderKey).Store(folder);
  emit postSettingResult(name, folder);
}

void ExportMidiDialog::onCancel() { reject(); }

void ExportMidiDialog::showSelFileDialog() { folder_row_->ChooseFolder(); }

void ExportMidiDialog::keyPressEvent(QKeyEvent* event) {
  // Returning here keeps QDialog from handling the same key again. Other keys go on to it, which
  // is how Escape still rejects.
  if (titled_frame::IsConfirmKey(*event)) {
    onPost();
    return;
  }
  QDialog::keyPressEvent(event);
}

}  // namespace cantiva
