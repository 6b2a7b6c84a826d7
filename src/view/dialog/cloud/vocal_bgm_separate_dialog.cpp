/*
 * Collects an output format and a folder and passes them on in one signal; the separation itself
 * is not done here. The folder lives in FolderRow, is filled from RememberedFolder when the dialog
 * is built and is written back on confirming. The confirm button and the Return and Enter keys
 * share onPost, so both go through the same check for an empty folder.
 */
#include "view/dialog/cloud/vocal_bgm_separate_dialog.h"

#include <QButtonGroup>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "view/common/toast/cv_toast.h"
#include "view/dialog/common/dialog_parts.h"
#include "view/dialog/common/folder_row.h"
#include "view/dialog/common/remembered_folder.h"
#include "view/dialog/common/titled_frame.h"

namespace cantiva {

namespace {

constexpr char kFolderKey[] = "preferences_export_bgm_split_path";
constexpr char kMp3Format[] = "mp3";
constexpr char kWavFormat[] = "wav";
constexpr QSize kDialogSize{380, 220};
constexpr int kBodyMargin = 20;
constexpr int kRowSpacing = 12;

}  // namespace

VocalBgmSeparateDialog::VocalBgmSeparateDialog(QWidget* parent) : QDialog(parent) {
  setObjectName("VocalBgmSeparateDialog");
  dialog_parts::MakeFramelessTranslucent(this);
  setFixedSize(kDialogSize);
  const titled_frame::Panels panels = titled_frame::Make(this, tr("人声伴奏分离"));
  titled_frame::AddBetaBadge(panels);

  auto* column = new QVBoxLayout(panels.body);
  column->setContentsMargins(kBodyMargin, kBodyMargin, 0, 0);
  column->setSpacing(kRowSpacing);
  auto* format_row = new QHBoxLayout();
  auto* format_label = new QLabel(tr("音频输出格式"), panels.body);
  format_label->setProperty("dialogText", true);
  mp3_ = new QRadioButton(QStringLiteral(".MP3"), panels.body);
  mp3_->setObjectName("mp3_radio");
  mp3_->setChecked(true);
  auto* wav = new QRadioButton(QStringLiteral(".WAV"), panels.body);
  wav->setObjectName("wav_radio");
  // An exclusive group, the default of QButtonGroup, keeps exactly one format chosen, so mp3_
  // alone is enough to tell them apart later.
  auto* formats = new QButtonGroup(this);
  formats->addButton(mp3_);
  formats->addButton(wav);
  format_row->addWidget(format_label);
  format_row->addWidget(mp3_);
  format_row->addWidget(wav);
  format_row->addStretch();
  column->addLayout(format_row);
  auto* separator = new QFrame(panels.body);
  separator->setObjectName("separator_line");
  separator->setFixedHeight(1);
  column->addWidget(separator);
  folder_row_ = new FolderRow(panels.body);
  // The column has no right margin, for the sake of the button row's own, so this row adds the 20
  // px itself.
  folder_row_->setContentsMargins(0, 0, kBodyMargin, 0);
  column->addWidget(folder_row_);
  auto* note = new QLabel(tr("用户每日拥有2次人声伴奏分离机会"), panels.body);
  note->setObjectName("daily_note_label");
  column->addWidget(note);
  column->addStretch();
  const titled_frame::Buttons buttons = titled_frame::MakeButtons(panels.body, tr("确认"));
  column->addWidget(buttons.row);
  titled_frame::ApplyStyle(this);

  folder_row_->setFolder(RememberedFolder(kFolderKey).Load());
  connect(buttons.confirm, &QPushButton::clicked, this, &VocalBgmSeparateDialog::onPost);
  connect(buttons.cancel, &QPushButton::clicked, this, &VocalBgmSeparateDialog::onCancel);
  connect(folder_row_->folderButton(), &QPushButton::clicked, this,
          &VocalBgmSeparateDialog::showSelFileDialog);
}

void VocalBgmSeparateDialog::onPost() {
  const QString folder = folder_row_->folder();
  // An empty folder leaves the dialog open, with nothing stored or emitted.
  if (folder.isEmpty()) {
    CvToast::instance()->showTips(ToastMsg::TOAST_NORMAL, tr("路径不能为空哦"));
    return;
  }
  // Stored before the signal and the close, so the next dialog starts from this folder. With the
  // second format chosen, the receiver gets the folder and "wav".
  RememberedFolder(kFolderKey).Store(folder);
  emit postSettingResult(folder, QLatin1String(mp3_->isChecked() ? kMp3Format : kWavFormat));
  accept();
}

void VocalBgmSeparateDialog::onCancel() { reject(); }

void VocalBgmSeparateDialog::showSelFileDialog() { folder_row_->ChooseFolder(); }

void VocalBgmSeparateDialog::keyPressEvent(QKeyEvent* event) {
  // The buttons are not auto-default, so QDialog would not confirm on these keys by itself; other
  // keys, such as Escape, go to it.
  if (titled_frame::IsConfirmKey(*event)) {
    onPost();
    return;
  }
  QDialog::keyPressEvent(event);
}

}  // namespace cantiva
