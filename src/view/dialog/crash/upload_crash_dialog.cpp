/*
 * Asks for consent to send a crash report and acts on the answer. The constructor lays out the
 * text, two check boxes and three buttons, and holds the dump id and work id until an answer
 * comes. Allowing stores both choices and passes the ids to CrashLogUtils, which clears the
 * pending dump id itself; refusing clears that id here. The log button leaves the dialog open, so
 * the user can look at the files before deciding.
 */
#include "view/dialog/crash/upload_crash_dialog.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

#include "models/hub/model_provider.h"
#include "models/local/setting_keys.h"
#include "url_opener/url_opener.h"
#include "util/path_utils.h"
#include "view/common/theme/theme.h"
#include "view/dialog/common/closable_title.h"
#include "view/dialog/common/dialog_parts.h"
#include "view/dialog/crash/crash_log_utils.h"

namespace cantiva {

namespace {

constexpr QSize kDialogSize{360, 260};
constexpr int kPanelHeight = 170;
constexpr QMargins kPanelMargins{40, 24, 40, 26};
constexpr int kPanelSpacing = 16;
constexpr QMargins kButtonRowMargins{17, 0, 20, 0};
constexpr QSize kLogButtonSize{70, 20};
constexpr QSize kAnswerButtonSize{60, 20};
constexpr QSize kCloseIconSize{16, 16};
// Must name the same folder as the constant in crash_log_utils.cpp, or the log button would show a
// different place from the one the upload reads.
constexpr char kDumpFolder[] = "mac";

}  // namespace

// The id is taken by value and moved into the member, so code in the body must use dump_id_; the
// parameter has been moved from.
UploadCrashDialog::UploadCrashDialog(QString dump_id, int work_id, QWidget* parent)
    : QDialog(parent), dump_id_(std::move(dump_id)), work_id_(work_id) {
  setObjectName("UploadCrashDialog");
  setWindowFlags(windowFlags() | Qt::Tool);
  dialog_parts::MakeFramelessTranslucent(this);
  setFixedSize(kDialogSize);

  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  outer->setSpacing(0);
  const closable_title::Strip title =
      closable_title::Make(this, tr("Tunevale·Cantiva 问题日志上传"), kCloseIconSize);
  // The title's close button goes to onCancel rather than straight to reject(), because reject()
  // alone would leave the pending dump id in the settings.
  connect(title.close, &QPushButton::clicked, this, &UploadCrashDialog::onCancel);
  outer->addWidget(title.strip);

  auto* body = dialog_parts::MakePanel(dialog_parts::PanelKind::kBody, "crash_body", this);
  outer->addWidget(body);
  auto* body_column = new QVBoxLayout(body);
  body_column->setContentsMargins(0, 0, 0, 0);
  auto* panel = new QWidget(body);
  panel->setFixedHeight(kPanelHeight);
  auto* column = new QVBoxLayout(panel);
  column->setContentsMargins(kPanelMargins);
  column->setSpacing(kPanelSpacing);
  auto* text = dialog_parts::MakeTextLabel(tr("我们检测到了 Tunevale·Cantiva "
                                              "的意外退出，请确认允许将问题日志发送给开发组，用于帮"
                                              "助我们排查原因，修复问题并改进软件。"),
                                           "crash_text", panel);
  text->setWordWrap(true);
  text->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  column->addWidget(text);
  project_box_ = new QCheckBox(tr("同时上传工程文件，以便更快的修复问题"), panel);
  project_box_->setObjectName("project_box");
  no_reminder_box_ = new QCheckBox(tr("下次不再提醒"), panel);
  no_reminder_box_->setObjectName("no_reminder_box");
  // Both boxes start checked, so a plain click on "允许" also sends the project and turns later
  // reminders off.
  for (QCheckBox* box : {project_box_, no_reminder_box_}) {
    box->setChecked(true);
    column->addWidget(box);
  }
  body_column->addWidget(panel);

  auto* buttons = new QHBoxLayout();
  buttons->setContentsMargins(kButtonRowMargins);
  auto* log_button = dialog_parts::MakeButton(tr("查看日志"), dialog_parts::ButtonKind::kOther,
                                              "log_button", body);
  log_button->setFixedSize(kLogButtonSize);
  auto* refuse =
      dialog_parts::MakeButton(tr("拒绝"), dialog_parts::ButtonKind::kOther, "refuse_button", body);
  auto* allow = dialog_parts::MakeButton(tr("允许"), dialog_parts::ButtonKind::kConfirm,
                                         "allow_button", body);
  for (QPushButton* button : {refuse, allow}) button->setFixedSize(kAnswerButtonSize);
  buttons->addWidget(log_button);
  // Keeps the log button at the left, apart from the two answers at the right.
  buttons->addStretch();
  buttons->addWidget(refuse);
  buttons->addWidget(allow);
  body_column->addLayout(buttons);
  body_column->addStretch();
  connect(log_button, &QPushButton::clicked, this, &UploadCrashDialog::onOpenLog);
  connect(refuse, &QPushButton::clicked, this, &UploadCrashDialog::onCancel);
  connect(allow, &QPushButton::clicked, this, &UploadCrashDialog::onPost);

  closable_title::ApplyStyle(this);
}

// Opens the whole dump folder, not the single dump this dialog asks about.
void UploadCrashDialog::onOpenLog() {
  url_opener::Open(QUrl::fromLocalFile(PathUtils::getMiniDumpPathByPlatform(kDumpFolder)));
}

// The choices are stored before the upload starts. The upload does not read them back from the
// settings: it gets the project choice as an argument, taken from the same check box.
void UploadCrashDialog::onPost() {
  ModelProvider* hub = ModelProvider::instance();
  hub->LocalReqPutData(settings::kGroupCrashWithLog, settings::kNotShowUploadCrashTips,
                       no_reminder_box_->isChecked());
  hub->LocalReqPutData(settings::kGroupCrashWithLog, settings::kUploadCrashProFile,
                       project_box_->isChecked());
  CrashLogUtils::instance()->UploadCrashLogWithProFile(dump_id_, work_id_,
                                                       project_box_->isChecked());
  // Closes without waiting for the upload, which goes on in the CrashLogUtils singleton and does
  // not need this dialog.
  accept();
}

// Drops the pending id but stores neither check box, so "下次不再提醒" has no effect when the user
// refuses.
void UploadCrashDialog::onCancel() {
  ModelProvider::instance()->LocalReqPutData(settings::kGroupCrashWithLog,
                                             settings::kLatestCrashDumpId, QString());
  reject();
}

}  // namespace cantiva
