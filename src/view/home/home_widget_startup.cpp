// The home window's flow: the start-up questions in turn, the login and logout, the gate
// of every user-started open and the hand-over to the editor window.
#include <QFile>
#include <QUrl>

#include "models/account/user_account.h"
#include "models/module/create_module_service.h"
#include "models/module/home_module_service.h"
#include "models/telemetry/sensor_center.h"
#include "models/util/model_log.h"
#include "url_opener/url_opener.h"
#include "view/common/clock/ui_timer.h"
#include "view/dialog/confirm/op_sel_dialog.h"
#include "view/dialog/crash/upload_crash_dialog.h"
#include "view/dialog/login/create_agreement1_dialog.h"
#include "view/dialog/login/login_dialog.h"
#include "view/dialog/login/login_new_dialog.h"
#include "view/dialog/login/user_agreement_dialog.h"
#include "view/dialog/update/update_version_dialog.h"
#include "view/home/app_banner_widget.h"
#include "view/home/banner_project.h"
#include "view/home/editor_window_factory.h"
#include "view/home/home_widget.h"
#include "view/home/login_button.h"

namespace cantiva {

namespace {

constexpr char kLoggingIn[] = "正在登录中，请稍等～";
constexpr char kSignInFirst[] = "请登录后再进行创作哦~";
constexpr char kBannerProjectMissing[] = "指定工程文件不存在!";
constexpr char kRestoreTitle[] = "恢复工程文件";
constexpr char kRestoreQuestion[] = "检测到程序意外退出，是否打开并恢复上次编辑的工程文件？";

// Only web addresses go to the browser; an event's link comes from a server.
bool IsWebAddress(const QUrl& url) {
  // QUrl gives the scheme in lower case, so HTTP in capitals passes too; a link with another
  // scheme, such as file, or with none is refused.
  return url.isValid() && (url.scheme() == "http" || url.scheme() == "https");
}

}  // namespace

void HomeWidget::InitData() {
  // The saved sign-in is restored first, since LoadData() below logs in with it.
  InitUserAccount();
  InitLocalSettings();
  const QString dump_id = presenter_->GetLatestDumpId();
  if (dump_id.isEmpty()) {
    presenter_->CheckAppUpdate();
  } else if (presenter_->IsNotRememberShowUploadCrashTips()) {
    presenter_->UploadCrash(dump_id);
    presenter_->CheckAppUpdate();
  } else {
    // The update check waits for the dialog's end, but opening it does not block: LoadData() below
    // starts the login while the question is still up.
    OpenWindowModal(new UploadCrashDialog(dump_id, presenter_->GetCrashWorkId(false), this),
                    [this](int) { presenter_->CheckAppUpdate(); });
  }
  presenter_->LoadData();
}

void HomeWidget::CheckUpdateFail(const QString& /*err_msg*/) { ShowRestProject(); }

void HomeWidget::CheckUpdateSuccess(bool has_update, const AppVersionInfo& info) {
  if (has_update) {
    ShowUpdateVersionDialog(info);
  } else {
    ShowRestProject();
  }
}

void HomeWidget::ShowUpdateVersionDialog(const AppVersionInfo& info) {
  // Closed or ignored without updating: the next question follows.
  OpenWindowModal(new UpdateVersionDialog(info, this), [this](int result) {
    // Any other result ends the questions, and since the crash record is then not read, it remains
    // for the next start.
    if (result == 0) ShowRestProject();
  });
}

void HomeWidget::ShowRestProject() {
  // A file opened from the system wins; the crash record stays for the next start.
  if (!programWorkPath.isEmpty()) return;
  // Clearing while reading makes this a one-time offer: a stored 42 is asked about now, and the
  // next start finds 0 whether the user accepted or not, unless a new crash is recorded.
  const int work_id = presenter_->GetCrashWorkId(true);
  const bool has_backup = work_id != 0 && UserWorkCenter::instance()->IsHasCrashWork(work_id);
  MODEL_LOG(INFO, LOG_CAT_WORK) << "恢复工程检测：" << work_id << "，"
                                << (has_backup ? "true" : "false");
  if (!has_backup) return;
  OpenWindowModal(
      new OpSelDialog(QString::fromUtf8(kRestoreTitle), QString::fromUtf8(kRestoreQuestion), this),
      [this, work_id](int result) {
        // Restoring needs neither a login nor the creation notice.
        if (result == 1) JumpWorkCreatePage(UserWorkCenter::Restoration, work_id, {});
      });
}

void HomeWidget::OnTunevaleLoginBtnClicked(bool /*checked*/) {
  UserAccount* account = UserAccount::instance();
  if (account->isConnect()) return;
  if (account->isRefreshing()) {
    showTips(QString::fromUtf8(kLoggingIn), ToastMsg::TOAST_INFO);
    return;
  }
  SensorCenter::instance()->ClickLogin();
  // When this holds, the login is requested directly, without the agreement or the login dialog.
  if (account->TunevaleRfTokenIsValid()) {
    presenter_->LoadUserInfoByTunevaleToken(true);
  } else {
    ShowAgreementView();
  }
}

void HomeWidget::ShowAgreementView() {
  if (presenter_->IsAgreeUserAgreementAndPrivacyPolicy()) {
    ShowLoginDialog();
    return;
  }
  auto* dialog = new UserAgreementDialog(this);
  dialog->setAttribute(Qt::WA_DeleteOnClose);
  connect(dialog, &QDialog::finished, this, [this](int result) {
    if (result != 1) {
      // Refusing the agreement ends the program.
      ImmExit();
      return;
    }
    // Stored before the login dialog opens, so giving up on the login does not bring the agreement
    // back next time.
    presenter_->PutAgreeUserAgreementAndPrivacyPolicy(true);
    ShowLoginDialog();
  });
  dialog->show();
}

void HomeWidget::ShowLoginDialog() {
  auto* dialog = new LoginDialog(this);
  // The phone login is a second dialog with its own result; from either dialog a result of 1 leads
  // to the same user-started login.
  connect(dialog, &LoginDialog::PhoneLoginButtonClicked, this, [this] {
    OpenWindowModal(new LoginNewDialog(this), [this](int result) {
      if (result == 1) presenter_->LoadUserInfoByTunevaleToken(true);
    });
  });
  dialog->InitView();
  dialog->InitData();
  OpenWindowModal(dialog, [this](int result) {
    if (result == 1) presenter_->LoadUserInfoByTunevaleToken(true);
  });
}

void HomeWidget::OnTunevaleLogoutBtnClicked() {
  UserAccount* account = UserAccount::instance();
  // Without a login there is nothing to take back, and the consents given so far stay.
  if (!account->isConnect()) return;
  ShowLoading();
  account->Logout();
  // The next login shows the agreement again, the next creation the notice.
  presenter_->PutCreateAgreement(false);
  presenter_->PutAgreeUserAgreementAndPrivacyPolicy(false);
  emit HomeModuleService::instance()->SnUserEventLogoutByHomeService();
  login_btn_->SetOffLine();
  HideLoading();
}

void HomeWidget::on_jump_cantiva__clicked() {
  PrepareJumpWorkCreatePage(UserWorkCenter::New, -1, QString());
}

void HomeWidget::PrepareJumpWorkCreatePage(const UserWorkCenter::WorkOpenType& type, int work_id,
                                           const QString& path) {
  // A waiting system-opened file has priority, so the request is dropped without a message.
  if (!programWorkPath.isEmpty()) return;
  UserAccount* account = UserAccount::instance();
  // Checked before isConnect(), so that a user whose login is still running is told to wait rather
  // than to sign in.
  if (account->isRefreshing()) {
    showTips(QString::fromUtf8(kLoggingIn), ToastMsg::TOAST_INFO);
    return;
  }
  if (!account->isConnect()) {
    showTips(QString::fromUtf8(kSignInFirst), ToastMsg::TOAST_INFO);
    return;
  }
  if (presenter_->IsHaveShowCreateAgreement1()) {
    JumpWorkCreatePage(type, work_id, path);
    return;
  }
  auto* notice = new CreateAgreement1Dialog(this);
  connect(notice, &CreateAgreement1Dialog::haveShowClick, this,
          [this] { presenter_->PutCreateAgreement(true); });
  // Captured by value: this method has long returned when the dialog finishes, and references to
  // type and path could dangle.
  OpenWindowModal(notice, [this, type, work_id, path](int result) {
    if (result == 1) JumpWorkCreatePage(type, work_id, path);
  });
}

void HomeWidget::JumpWorkCreatePage(const UserWorkCenter::WorkOpenType& type, int work_id,
                                    const QString& path) {
  // A scheduled file open wins over any other, and a second call during the hand-over does
  // nothing. The timer resets isOpenScheduled before it comes here.
  if (isOpenScheduled || isJumping) return;
  // Set before close(), because closeEvent() reads it; otherwise the close would start the exit
  // sequence.
  isJumping = true;
  presenter_->DisSnConnect();
  // The editor window takes over: closing this one must not end the program.
  setAttribute(Qt::WA_QuitOnClose, false);
  close();
  // The editor window has to exist before the signal below names the work, or it could not receive
  // it.
  EditorWindowFactory::Make();
  emit CreateModuleService::instance()->SnOpenProjectByCreateService(type, work_id, path);
  // Deferred, as this runs inside a slot or dialog callback of the window itself.
  deleteLater();
}

void HomeWidget::SlOpenProgramWorkPath(const QString& path) {
  programWorkPath = path;
  // Only the first request reaches the home window.
  disconnect(HomeModuleService::instance(), &HomeModuleService::SnOpenProgramWorkPath, this,
             &HomeWidget::SlOpenProgramWorkPath);
  // Without a sign-in the path waits for LoadUserInfoSuccess().
  if (UserAccount::instance()->isConnect()) CreateWorkView();
}

void HomeWidget::CreateWorkView() {
  // Both the file request and the start-up login may come here; the flag keeps the first schedule.
  // With one call at 0 ms and another at 300 ms the file opens at 700 ms, not at 1000.
  if (programWorkPath.isEmpty() || isOpenScheduled) return;
  isOpenScheduled = true;
  program_work_timer_->start(kProgramWorkOpenDelayMs);
}

void HomeWidget::OnAppBannerClick(const AppEventInfo& info) {
  SensorCenter::instance()->SendClickBanner(info.getUri());
  // An event with an empty getMelaUri() is a plain link; any other stands for a project file that
  // must already be on disk.
  if (info.getMelaUri().isEmpty()) {
    const QUrl link(info.getUri());
    if (IsWebAddress(link)) {
      url_opener::Open(link);
    } else {
      MODEL_LOG(WARNING, LOG_CAT_APP) << "banner link is not a web address: " << info.getUri();
    }
    return;
  }
  const QString name = banner_project::SafeName(info);
  const QString project = banner_project::ProjectFile(name);
  if (!project.isEmpty() && QFile::exists(project)) {
    // Goes through the gate like a click on the start button, so the login and the notice still
    // apply.
    PrepareJumpWorkCreatePage(UserWorkCenter::Template, -1, project);
    return;
  }
  showTips(QString::fromUtf8(kBannerProjectMissing), ToastMsg::TOAST_ERROR);
  // Deleted so that the next start downloads it again; nothing is deleted for a name that
  // is not a plain file name.
  if (!name.isEmpty()) QFile::remove(banner_project::ArchivePath(name));
}

}  // namespace cantiva
