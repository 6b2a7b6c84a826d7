/*
 * Widget edits go straight into the shared export settings model, and a confirm reads them back
 * from there. onPost checks folder and name, opens the popup and starts rendering;
 * SlHandleRenderingResult then leads to StartAudioExport, and SlExportSuccess stores the settings
 * and closes the dialog. phase_ links these steps: it goes from editing to waiting to exporting,
 * and a failure, a success or a cancel in the popup sets it back to editing. The signals come from
 * shared singletons, so a rendering result or export end that arrives in another phase is dropped.
 */
#include "view/dialog/export/export_audio_setting_dialog.h"

#include <QAction>
#include <QActionGroup>
#include <QButtonGroup>
#include <QCursor>
#include <QDir>
#include <QFile>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "models/config/app_config_center.h"
#include "models/config/export_setting_json.h"
#include "models/hub/model_provider.h"
#include "models/local/setting_keys.h"
#include "models/telemetry/sensor_center.h"
#include "models/util/model_log.h"
#include "models/work/user_work_center.h"
#include "view/canvas/current_work.h"
#include "view/common/menu/menu_common.h"
#include "view/common/theme/theme.h"
#include "view/common/toast/cv_toast.h"
#include "view/dialog/common/folder_row.h"
#include "view/dialog/common/remembered_folder.h"
#include "view/dialog/common/titled_frame.h"
#include "view/dialog/confirm/common_confirm_dialog.h"
#include "view/dialog/export/export_audio_progress_dialog.h"
#include "view/dialog/export/export_audio_targets.h"
#include "view/dialog/export/export_option_field.h"
#include "view/dialog/export/export_option_tables.h"
#include "view/edit/audio/audio_bridge.h"
#include "view/edit/audio/audio_control.h"
#include "works/bean/work.h"

namespace cantiva {

namespace {

constexpr QSize kDialogSize{410, 444};
constexpr int kBodyMargin = 20;
constexpr int kRowSpacing = 14;
constexpr int kLabelWidth = 60;
constexpr int kChoiceSpacing = 30;
constexpr int kMenuMinimumWidth = 110;
// Index of WAV in the format table. Extension() gives ".wav" for this index, so the order of the
// table and these constants must change together.
constexpr int kWavFormat = 2;
// WAV starts at "24 bit", the other formats at their first option.
constexpr int kWavFirstQuality = 1;
constexpr char kSettingsGroup[] = "project";
// Failure reasons go to the analytics event only, since the popup's updateState takes no text. The
// second one covers a missing current work, a refused export and files that were not written.
constexpr char kAiFailed[] = "导出失败：AI合成失败";
constexpr char kEngineRefused[] = "导出失败：AudioSDK导出返回失败";

QLabel* RowLabel(const QString& text, QWidget* parent) {
  auto* label = new QLabel(text, parent);
  label->setProperty("dialogText", true);
  // The same width for each label lines up the controls of all rows.
  label->setFixedWidth(kLabelWidth);
  return label;
}

// A labelled row holding |content|.
QHBoxLayout* LabelledRow(const QString& text, QWidget* parent) {
  auto* row = new QHBoxLayout();
  // The body column has no right margin of its own, so each row brings it. Callers append their
  // controls after the label.
  row->setContentsMargins(0, 0, kBodyMargin, 0);
  row->addWidget(RowLabel(text, parent));
  return row;
}

// An exclusive pair of radio buttons, the first one checked.
QButtonGroup* RadioPair(QHBoxLayout* row, const QString& first, const QString& second,
                        const char* first_name, const char* second_name, QWidget* parent) {
  auto* group = new QButtonGroup(parent);
  group->setExclusive(true);
  int position = 0;
  for (const auto& [text, name] : {std::pair{first, first_name}, std::pair{second, second_name}}) {
    auto* button = new QRadioButton(text, parent);
    button->setObjectName(QString::fromLatin1(name));
    // Explicit ids 0 and 1 make button(0) and button(1) match the values kept in the model;
    // without them QButtonGroup hands out negative ids.
    group->addButton(button, position++);
    row->addWidget(button);
    row->addSpacing(kChoiceSpacing);
  }
  group->button(0)->setChecked(true);
  row->addStretch();
  return group;
}

// The position of a chosen menu entry among its group's actions, -1 when it is not there.
int ChosenIndex(QAction* action) {
  // The result is used directly as a table index, which holds as long as the menu keeps its
  // entries in the order of the texts it was given.
  if (!action || !action->actionGroup()) return -1;
  return static_cast<int>(action->actionGroup()->actions().indexOf(action));
}

}  // namespace

// The three steps depend on their order: InitUI fills widgets made by BuildForm, and InitSn
// connects the popup made by InitUI. Connecting last also keeps the initial radio states from
// being written back to the model.
ExportAudioSettingDialog::ExportAudioSettingDialog(QWidget* parent)
    : QDialog(parent), model_(&AppConfigCenter::instance()->getExportSettingModel()) {
  setObjectName("ExportAudioSettingDialog");
  setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
  setAttribute(Qt::WA_TranslucentBackground);
  setAttribute(Qt::WA_DeleteOnClose);
  BuildForm();
  InitUI();
  InitSn();
}

ExportAudioSettingDialog::~ExportAudioSettingDialog() {
  // After a cancel by button or a success, ForgetProgress has already cleared the pointer. This
  // covers other ways out, such as Escape, which QDialog turns into reject().
  if (progress_) progress_->reject();
}

void ExportAudioSettingDialog::BuildForm() {
  setFixedSize(kDialogSize);
  const titled_frame::Panels panels = titled_frame::Make(this, tr("导出设置"));
  QWidget* body = panels.body;
  auto* column = new QVBoxLayout(body);
  column->setContentsMargins(kBodyMargin, kBodyMargin, 0, 0);
  column->setSpacing(kRowSpacing);

  QHBoxLayout* name_row = LabelledRow(tr("文件名称"), body);
  file_name_edit_ = new QLineEdit(body);
  file_name_edit_->setObjectName("file_name_edit");
  file_name_edit_->setMaxLength(kMaxNameLength);
  name_row->addWidget(file_name_edit_, 1);
  column->addLayout(name_row);
  folder_row_ = new FolderRow(body);
  folder_row_->setContentsMargins(0, 0, kBodyMargin, 0);
  column->addWidget(folder_row_);

  QHBoxLayout* range_row = LabelledRow(tr("导出范围"), body);
  range_group_ = RadioPair(range_row, tr("全部"), tr("选中区域"), "range_all", "range_loop", body);
  column->addLayout(range_row);
  QHBoxLayout* tracks_row = LabelledRow(tr("导出轨道"), body);
  tracks_group_ =
      RadioPair(tracks_row, tr("合并"), tr("分轨"), "tracks_merged", "tracks_split", body);
  column->addLayout(tracks_row);
  QHBoxLayout* channels_row = LabelledRow(tr("声道"), body);
  channels_group_ =
      RadioPair(channels_row, tr("单声道"), tr("立体声"), "channels_mono", "channels_stereo", body);
  column->addLayout(channels_row);

  auto* separator = new QFrame(body);
  separator->setObjectName("separator_line");
  separator->setFixedHeight(1);
  separator->setContentsMargins(0, 0, kBodyMargin, 0);
  column->addWidget(separator);

  const auto add_field = [&](const QString& text, const char* name) {
    QHBoxLayout* row = LabelledRow(text, body);
    auto* field = new ExportOptionField(name, body);
    row->addWidget(field);
    row->addStretch();
    column->addLayout(row);
    return field;
  };
  format_field_ = add_field(tr("格式"), "format_field");
  quality_field_ = add_field(tr("比特率"), "quality_field");
  rate_field_ = add_field(tr("采样率"), "sample_rate_field");
  column->addStretch();

  const titled_frame::Buttons buttons = titled_frame::MakeButtons(body, tr("确认"));
  cancel_bt_ = buttons.cancel;
  post_bt_ = buttons.confirm;
  column->addWidget(buttons.row);
  titled_frame::ApplyStyle(this);
  // setStyleSheet replaces the whole sheet, so the rules already set are put in front of the ones
  // for this dialog.
  setStyleSheet(styleSheet() + theme::StyleSheet("export_audio"));
}

void ExportAudioSettingDialog::InitUI() {
  for (ExportOptionField* field : {format_field_, quality_field_, rate_field_}) {
    field->setEnabled(true);
    // The option fields have no click signal of their own; their mouse presses are caught in
    // eventFilter.
    field->installEventFilter(this);
  }
  // One popup serves every attempt made from this dialog. It is held by a QPointer, which turns
  // null if the popup is deleted first, hence the checks before most uses.
  progress_ = new ExportAudioProgressDialog(this);
  progress_->hide();
  ShowOptionTexts();

  // An empty path needs its own test, because QDir takes it as the current directory, which
  // normally exists.
  if (!QDir(model_->getSavePath()).exists() || model_->getSavePath().isEmpty()) {
    model_->setSavePath(RememberedFolder::DefaultFolder());
  }
  folder_row_->setFolder(model_->getSavePath());

  // One name, shown and used: the current work's, or the last one typed for an unsaved work.
  const UserWorkCenter* works = UserWorkCenter::instance();
  const QString work_name =
      export_audio_targets::NameFromProjectPath(works->GetWorkFilePath(works->GetFrontWorkId()));
  // A work without a file path yields an empty name here, and the name already in the model stays.
  if (!work_name.isEmpty()) model_->setFileName(work_name);
  file_name_edit_->setText(model_->getFileName());

  // Only a stored 1 selects the second button; any other value falls back to the first.
  range_group_->button(model_->getCb1() == 1 ? 1 : 0)->setChecked(true);
  tracks_group_->button(model_->getCb2() == 1 ? 1 : 0)->setChecked(true);
  channels_group_->button(model_->getCb3() == 1 ? 1 : 0)->setChecked(true);
}

void ExportAudioSettingDialog::InitSn() {
  // textEdited reports typing only, not setText, so filling the field from code never counts as a
  // change by the user.
  connect(file_name_edit_, &QLineEdit::textEdited, this, &ExportAudioSettingDialog::onNameChanged);
  for (QAbstractButton* button : range_group_->buttons())
    connect(button, &QAbstractButton::toggled, this, &ExportAudioSettingDialog::onCb1Check);
  for (QAbstractButton* button : tracks_group_->buttons())
    connect(button, &QAbstractButton::toggled, this, &ExportAudioSettingDialog::onCb2Check);
  for (QAbstractButton* button : channels_group_->buttons())
    connect(button, &QAbstractButton::toggled, this, &ExportAudioSettingDialog::onCb3Check);
  connect(folder_row_->folderButton(), &QPushButton::clicked, this,
          &ExportAudioSettingDialog::showSelFileDialog);
  connect(post_bt_, &QPushButton::clicked, this, &ExportAudioSettingDialog::onPost);
  connect(cancel_bt_, &QPushButton::clicked, this, &ExportAudioSettingDialog::onCancel);
  connect(ModelProvider::instance(), &ModelProvider::SnRepRenderingByWorkRendering, this,
          &ExportAudioSettingDialog::SlHandleRenderingResult);
  AudioControl* control = AudioControl::instance();
  connect(control, &AudioControl::ExportAudioProgress, this,
          &ExportAudioSettingDialog::SlUpdateExportProgress);
  connect(control, &AudioControl::ExportAudioEnd, this, &ExportAudioSettingDialog::SlExportSuccess);
  // A cancel from the popup ends this dialog's export: late answers of it change nothing.
  connect(progress_, &ExportAudioProgressDialog::ShutdownRequested, this,
          [this] { phase_ = Phase::kEditing; });
}

// All three texts are refreshed together because the quality text depends on the format as well as
// on its own index.
void ExportAudioSettingDialog::ShowOptionTexts() {
  format_field_->setText(export_option_tables::FormatName(model_->getCbox1()));
  quality_field_->setText(
      export_option_tables::QualityText(model_->getCbox1(), model_->getCbox2()));
  rate_field_->setText(export_option_tables::SampleRateText(model_->getCbox3()));
}

bool ExportAudioSettingDialog::eventFilter(QObject* watched, QEvent* event) {
  const bool is_field =
      watched == format_field_ || watched == quality_field_ || watched == rate_field_;
  if (!is_field) return QDialog::eventFilter(watched, event);
  // Other events, such as painting, moves and right clicks, must go on to the field, so they are
  // not consumed.
  if (event->type() != QEvent::MouseButtonPress ||
      static_cast<QMouseEvent*>(event)->button() != Qt::LeftButton) {
    return false;
  }
  if (watched == format_field_) showCbox1List();
  if (watched == quality_field_) showCbox2List();
  if (watched == rate_field_) showCbox3List();
  // The left press is used up here, so the field itself does not see it.
  return true;
}

// Shared by the three fields: |current| is the entry to show as chosen, and |chosen| is the slot
// that stores the new one. show() does not block, so the choice arrives later through triggered.
void ExportAudioSettingDialog::ShowOptionList(const QStringList& texts, int current,
                                              void (ExportAudioSettingDialog::*chosen)(QAction*)) {
  auto* menu = new MenuCommon(kMenuMinimumWidth, this);
  menu->setObjectName("export_option_menu");
  menu->setData(texts, current);
  connect(menu, &QMenu::triggered, this, chosen);
  menu->move(QCursor::pos());
  menu->show();
}

void ExportAudioSettingDialog::showCbox1List() {
  ShowOptionList(export_option_tables::FormatNames(), model_->getCbox1(),
                 &ExportAudioSettingDialog::onCbox1Change);
}

void ExportAudioSettingDialog::showCbox2List() {
  ShowOptionList(export_option_tables::QualityTexts(model_->getCbox1()), model_->getCbox2(),
                 &ExportAudioSettingDialog::onCbox2Change);
}

void ExportAudioSettingDialog::showCbox3List() {
  ShowOptionList(export_option_tables::SampleRateTexts(), model_->getCbox3(),
                 &ExportAudioSettingDialog::onCbox3Change);
}

void ExportAudioSettingDialog::onCbox1Change(QAction* action) {
  const int index = ChosenIndex(action);
  // Choosing the current format again must not reset the quality the user has picked.
  if (index < 0 || index == model_->getCbox1()) return;
  model_->setCbox1(index);
  // A quality index only has meaning within its format's list, so it cannot be carried over. Going
  // from format 0 to 2 gives quality 1, and going back gives 0.
  model_->setCbox2(index == kWavFormat ? kWavFirstQuality : 0);
  ShowOptionTexts();
}

void ExportAudioSettingDialog::onCbox2Change(QAction* action) {
  const int index = ChosenIndex(action);
  if (index < 0) return;
  model_->setCbox2(index);
  ShowOptionTexts();
}

void ExportAudioSettingDialog::onCbox3Change(QAction* action) {
  const int index = ChosenIndex(action);
  if (index < 0) return;
  model_->setCbox3(index);
  ShowOptionTexts();
}

void ExportAudioSettingDialog::onNameChanged(const QString& name) { model_->setFileName(name); }

// A switch toggles both buttons, so this runs twice. Both runs store the same value because it is
// read from the first button's state and not from the sender.
void ExportAudioSettingDialog::onCb1Check() {
  model_->setCb1(range_group_->button(0)->isChecked() ? 0 : 1);
}

void ExportAudioSettingDialog::onCb2Check() {
  model_->setCb2(tracks_group_->button(0)->isChecked() ? 0 : 1);
}

void ExportAudioSettingDialog::onCb3Check() {
  model_->setCb3(channels_group_->button(0)->isChecked() ? 0 : 1);
}

void ExportAudioSettingDialog::showSelFileDialog() {
  folder_row_->ChooseFolder();
  // The model takes whatever folder the row holds after the chooser closes, so the two stay equal.
  model_->setSavePath(folder_row_->folder());
}

// Every check comes before the phase changes, so an early return leaves the dialog ready for
// another try.
void ExportAudioSettingDialog::onPost() {
  // One export at a time: a second "确认" while this one runs only shows its popup again.
  if (phase_ != Phase::kEditing) {
    if (progress_) progress_->show();
    return;
  }
  const QString extension = export_audio_targets::Extension(model_->getCbox1());
  // Worked out for split tracks too: an empty result means the name cannot be a plain file name,
  // which rules it out in either mode.
  const QString merged_path =
      export_audio_targets::MergedPath(model_->getSavePath(), model_->getFileName(), extension);
  if (model_->getSavePath().isEmpty() || model_->getFileName().isEmpty() || merged_path.isEmpty()) {
    CvToast::instance()->showTips(ToastMsg::TOAST_NORMAL, tr("路径或文件名不能为空哦"));
    return;
  }
  // Value 0 is the merged choice, the only one that writes to merged_path.
  if (model_->getCb2() == 0 && QFile::exists(merged_path)) {
    auto* question = new CommonConfirmDialog();
    if (question->exec() != QDialog::Accepted) return;
  }
  progress_->open();
  progress_->updateState(EXPORT_PREPARING);
  AppConfigCenter::instance()->setStartRenderTime(QDateTime::currentDateTimeUtc());
  // The phase must be set before TryRender: a result delivered during that call would otherwise be
  // dropped by SlHandleRenderingResult.
  phase_ = Phase::kWaitingForSynthesis;
  AudioControl::instance()->TryRender();
}

void ExportAudioSettingDialog::SlHandleRenderingResult(const WorkRenderingResponseEvent& event) {
  // ModelProvider is shared, so results of rendering that this dialog did not ask for can arrive
  // as well.
  if (phase_ != Phase::kWaitingForSynthesis) return;
  switch (event.getType()) {
    case WorkRenderingResponseEvent::FailMessage:
      ShowFailure(QString::fromUtf8(kAiFailed));
      break;
    case WorkRenderingResponseEvent::AllSingingDone:
      StartAudioExport();
      break;
    // Other event types leave the phase alone, and the wait goes on until a failure or the end of
    // all singing.
    default:
      break;
  }
}

// Runs once synthesis is done and reads the model at that moment, so the export uses the settings
// as they stand now and not a copy taken at the confirm.
void ExportAudioSettingDialog::StartAudioExport() {
  const std::shared_ptr<const Work> work = canvas::CurrentWork();
  if (!work) {
    ShowFailure(QString::fromUtf8(kEngineRefused));
    return;
  }
  // The folder is the one the user chose or one that existed when the dialog opened: a folder
  // gone since then fails the export rather than being made behind the user's back.
  const QString folder = model_->getSavePath();
  const QString extension = export_audio_targets::Extension(model_->getCbox1());
  // Merged output is a single target on the master track; split output has one target per unmuted
  // track.
  export_audio_targets::Targets targets =
      model_->getCb2() == 0
          ? export_audio_targets::Merged(folder, model_->getFileName(), extension,
                                         AudioBridge::instance()->master_track_id())
          : export_audio_targets::PerTrack(*work, folder, model_->getFileName(), extension);
  const int quality = export_option_tables::QualityValue(model_->getCbox1(), model_->getCbox2());
  const int sample_rate = export_option_tables::SampleRateValue(model_->getCbox3());
  const auto [start, duration] = export_audio_targets::Range(*work, model_->getCb1() == 1);
  // The stored choice counts from 0, so mono (0) becomes 1 channel and stereo (1) becomes 2.
  const int channels = model_->getCb3() + 1;
  const bool started = AudioControl::instance()->TryExportAudio(
      std::move(targets.track_ids), std::move(targets.paths), channels, sample_rate, quality, start,
      duration);
  // Logged before the result is tested, so a refused export leaves its parameters in the log too.
  MODEL_LOG(INFO, LOG_CAT_RENDERING)
      << "===========导出参数：" << channels << "，" << sample_rate << "，" << quality << "，"
      << start << "，" << duration << "，" << (started ? "true" : "false");
  if (!started) {
    ShowFailure(QString::fromUtf8(kEngineRefused));
    return;
  }
  // Only an accepted export enters this phase, which is what lets SlExportSuccess act on the
  // engine's end signal.
  phase_ = Phase::kExporting;
  progress_->updateState(EXPORT_EXPORTING);
}

void ExportAudioSettingDialog::ShowFailure(const QString& reason) {
  // Back to editing first, so the dialog stays open and the next confirm starts a new attempt.
  phase_ = Phase::kEditing;
  if (progress_) progress_->updateState(EXPORT_FAILED);
  SendExportAudioFailEvent(reason);
}

void ExportAudioSettingDialog::SlUpdateExportProgress(double fraction) {
  // The fraction is cut, not rounded: 0.256 shows as 25.
  if (progress_) progress_->updateProgress(static_cast<int>(fraction * 100));
}

void ExportAudioSettingDialog::SlExportSuccess() {
  if (phase_ != Phase::kExporting) return;
  // The engine also ends an export whose files could not be written: no success then.
  if (!AudioControl::instance()->ExportAudioWritten()) {
    ShowFailure(QString::fromUtf8(kEngineRefused));
    return;
  }
  phase_ = Phase::kEditing;
  SaveExportSetting();
  if (!progress_) return;
  SendExportAudioSuccessEvent();
  progress_->updateState(EXPORT_FINISHED);
  // Letting go of the popup before accept() keeps the destructor from rejecting a popup that has
  // already been accepted.
  ForgetProgress(true);
  accept();
}

void ExportAudioSettingDialog::onCancel() {
  SaveExportSetting();
  if (progress_) ForgetProgress(false);
  reject();
}

// Needs a live popup; both callers test progress_ first. The member is cleared before the popup
// closes, so code that runs during the close already finds it null.
void ExportAudioSettingDialog::ForgetProgress(bool accepted) {
  ExportAudioProgressDialog* progress = progress_;
  progress_ = nullptr;
  if (accepted) {
    progress->accept();
  } else {
    progress->reject();
  }
}

void ExportAudioSettingDialog::SaveExportSetting() {
  ModelProvider::instance()->LocalReqPutData(kSettingsGroup, settings::kProjectExportSetting,
                                             export_setting_json::Write(*model_));
}

void ExportAudioSettingDialog::SendExportAudioFailEvent(const QString& reason) {
  // Counted before sending, so the snapshot taken in SendExportEvent includes this failure.
  AppConfigCenter::instance()->IncreaseExportFailNum();
  SendExportEvent(false, reason);
}

void ExportAudioSettingDialog::SendExportAudioSuccessEvent() {
  // The reverse order of the failure case: the event must read the counters before they are
  // cleared, so a success still reports the failures that came before it.
  SendExportEvent(true, QString());
  AppConfigCenter::instance()->ClearExportInfo();
}

void ExportAudioSettingDialog::SendExportEvent(bool success, const QString& reason) {
  const ExportSettingModel counters = AppConfigCenter::instance()->ExportSettingSnapshot();
  const std::shared_ptr<const Work> work = canvas::CurrentWork();
  // Without a current work the event still goes out, with an empty parameter list and its flag
  // false.
  const QList<QString> params = work ? work->UserSetParamsType() : QList<QString>();
  SensorCenter::instance()->SendExportFileEvent(
      success, reason, !params.isEmpty(), params, counters.getExportNum(),
      counters.getExportFailNum(), counters.get_render_duration(), model_->getFileName(),
      export_option_tables::FormatName(model_->getCbox1()));
}

void ExportAudioSettingDialog::keyPressEvent(QKeyEvent* event) {
  // Handled before the base class, because QDialog would turn Enter into a click on its default
  // button.
  if (titled_frame::IsConfirmKey(*event)) {
    onPost();
    return;
  }
  QDialog::keyPressEvent(event);
}

}  // namespace cantiva
