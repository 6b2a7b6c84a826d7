#pragma once

#include <QCloseEvent>
#include <QDialog>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QWidget>
#include <functional>
#include <memory>

#include "models/work/user_work_center.h"
#include "view/home/home_widget_presenter.h"

namespace cantiva {

class AppBannerWidget;
class HomeWorksWidget;
class LoginButton;
class UiTimer;

// The home window, the first window the user sees. It restores the sign-in, asks its
// start-up questions one after another (crash report, update, restoration of a crashed
// work), lets every user-started open pass one gate (no open while a login refresh runs or
// while nobody is signed in; the creation notice before a user's first open) and hands the
// chosen work to the editor window. Closing it waits for the analytics exit handshake, then
// asks the shell to end the program.
class HomeWidget : public QWidget, public HomeWidgetContract::ViewInterface {
  Q_OBJECT

 public:
  static constexpr int kWidth = 890;
  static constexpr int kHeight = 532;
  // A file opened from the system is handed over this long after the request.
  static constexpr int kProgramWorkOpenDelayMs = 700;

  explicit HomeWidget(QWidget* parent = nullptr);
  ~HomeWidget() override;

  void InitView() override;
  void InitData() override;
  void InitHomeView();
  void InitProjViewPager();
  void InitSn();
  void InitUserAccount();
  void InitLocalSettings();

  void CheckUpdateFail(const QString& err_msg) override;
  void CheckUpdateSuccess(bool has_update, const AppVersionInfo& info) override;
  void CheckAppEventSuccess(const QList<AppEventInfo>& events) override;
  void LoadUserInfoFail() override;
  void LoadUserInfoSuccess(bool is_user_request) override;
  void UpdateUserAvatarImg() override;
  void HandleUserAtBlackList() override;

  // The gate of every user-started open, then the hand-over.
  void PrepareJumpWorkCreatePage(const UserWorkCenter::WorkOpenType& type, int work_id,
                                 const QString& path);
  void JumpWorkCreatePage(const UserWorkCenter::WorkOpenType& type, int work_id,
                          const QString& path);
  void ShowAgreementView();
  void ShowLoginDialog();
  void ShowRestProject();
  void ShowUpdateVersionDialog(const AppVersionInfo& info);
  void CreateWorkView();
  // The exit sequence without a close event.
  void ImmExit();

  AppBannerWidget* banner() const { return banner_widget_; }
  HomeWorksWidget* works() const { return works_widget_; }
  LoginButton* login_button() const { return login_btn_; }
  QPushButton* start_button() const { return jump_cantiva_; }

 public slots:
  void SlOpenProgramWorkPath(const QString& path);
  void on_jump_cantiva__clicked();
  void OnTunevaleLoginBtnClicked(bool checked);
  void OnTunevaleLogoutBtnClicked();
  void ExitSensorSuccess();

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  void BuildForm();
  void StartExit();
  void OnAppBannerClick(const AppEventInfo& info);
  // Opens |dialog| window-modal, deleted once closed; |finished| gets its result.
  static void OpenWindowModal(QDialog* dialog, const std::function<void(int)>& finished = {});

  std::unique_ptr<HomeWidgetPresenter> presenter_;
  QFrame* home_frame_ = nullptr;
  QLabel* app_name_logo_lb_ = nullptr;
  QLabel* logo_img_ = nullptr;
  QPushButton* jump_cantiva_ = nullptr;
  AppBannerWidget* banner_widget_ = nullptr;
  LoginButton* login_btn_ = nullptr;
  QWidget* home_content_parent_layout_ = nullptr;
  HomeWorksWidget* works_widget_ = nullptr;
  UiTimer* program_work_timer_ = nullptr;
  // A project file handed over by the operating system and not yet opened.
  QString programWorkPath;
  // The open of programWorkPath is scheduled.
  bool isOpenScheduled = false;
  // Set while the window hands over to the editor window; a close then ends nothing.
  bool isJumping = false;
};

}  // namespace cantiva
