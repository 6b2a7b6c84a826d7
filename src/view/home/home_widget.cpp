/*
 * Builds the home window's widgets, connects their signals and turns the presenter's results into
 * visible changes. The constructor makes the form, the timer and the presenter; InitView() must
 * come next and run once, since it creates the works list and connects the buttons.
 * programWorkPath and isOpenScheduled carry a system-opened file from the request to the timer,
 * which clears both and then jumps to the editor. isJumping tells a close that belongs to this
 * hand-over from one that starts the exit, which ends in ExitSensorSuccess().
 */
#include "view/home/home_widget.h"

#include <QApplication>
#include <QDebug>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QMetaObject>
#include <QScreen>
#include <QSpacerItem>
#include <QVBoxLayout>

#include "models/account/user_account.h"
#include "models/module/home_module_service.h"
#include "models/telemetry/sensor_center.h"
#include "view/common/clock/ui_clock.h"
#include "view/common/contract/program_exit.h"
#include "view/common/theme/theme.h"
#include "view/common/util/screen_util.h"
#include "view/dialog/login/black_user_dialog.h"
#include "view/home/app_banner_widget.h"
#include "view/home/login_button.h"
#include "view/home/saved_export_settings.h"
#include "view/home/works/home_works_widget.h"

namespace cantiva {

namespace {

constexpr char kHomeIcon[] = ":/img/home/%1";
constexpr QSize kAppNameLogoSize(150, 15);
constexpr QSize kBannerSize(180, 304);

// Asks for the icon in device pixels, then tags the pixmap with the ratio so that it keeps its
// logical size. At ratio 1.5 the 40 by 40 logo is requested as 60 by 60 pixels and still counts as
// 40 by 40.
QPixmap ScaledIcon(const QString& name, const QSize& size, qreal ratio) {
  QPixmap pixmap = QIcon(QString(kHomeIcon).arg(name)).pixmap(size * ratio);
  pixmap.setDevicePixelRatio(ratio);
  return pixmap;
}

QSpacerItem* VerticalSpacer() {
  return new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding);
}

}  // namespace

HomeWidget::HomeWidget(QWidget* parent) : QWidget(parent) {
  BuildForm();
  ScreenUtil::instance()->setCurShowWidget(this);
  setWindowTitle(QString::fromUtf8("Tunevale·Cantiva"));
  setAttribute(Qt::WA_TranslucentBackground);
  program_work_timer_ = UiClock::instance()->CreateTimer(this);
  program_work_timer_->setSingleShot(true);
  // The presenter keeps a bare pointer to this window and may call it as soon as InitSn() connects
  // it, so the form is built first.
  presenter_ = std::make_unique<HomeWidgetPresenter>(this);
  presenter_->InitSn();
}

HomeWidget::~HomeWidget() { qDebug() << "home widget destroy"; }

void HomeWidget::BuildForm() {
  setObjectName("cantiva__HomeWidget");
  setFixedSize(kWidth, kHeight);
  auto* grid = new QGridLayout(this);
  grid->setContentsMargins(0, 0, 0, 0);
  home_frame_ = new QFrame(this);
  home_frame_->setObjectName("home_frame_");
  home_frame_->setFixedSize(kWidth, kHeight);
  home_frame_->setFocusPolicy(Qt::ClickFocus);
  home_frame_->setFrameShape(QFrame::StyledPanel);
  home_frame_->setStyleSheet(theme::StyleSheet("home_frame"));
  grid->addWidget(home_frame_, 0, 0);

  auto* row = new QHBoxLayout(home_frame_);
  row->setContentsMargins(56, 32, 56, 60);
  row->setSpacing(0);
  auto* left = new QVBoxLayout();
  left->setSpacing(0);
  auto* logo_row = new QHBoxLayout();
  logo_row->setSpacing(8);
  app_name_logo_lb_ = new QLabel(home_frame_);
  app_name_logo_lb_->setObjectName("app_name_logo_lb_");
  app_name_logo_lb_->setFixedHeight(40);
  app_name_logo_lb_->setStyleSheet(theme::StyleSheet("home_app_name_logo"));
  logo_img_ = new QLabel(home_frame_);
  logo_img_->setObjectName("logo_img_");
  logo_img_->setFixedSize(40, 40);
  logo_img_->setStyleSheet(theme::StyleSheet("home_logo"));
  logo_img_->setScaledContents(true);
  logo_row->addWidget(app_name_logo_lb_);
  logo_row->addWidget(logo_img_);
  left->addLayout(logo_row);
  left->addItem(VerticalSpacer());
  banner_widget_ = new AppBannerWidget(home_frame_);
  banner_widget_->setObjectName("banner_widget_");
  banner_widget_->setFixedSize(kBannerSize);
  left->addWidget(banner_widget_);
  left->addItem(VerticalSpacer());
  auto* login_parent = new QWidget(home_frame_);
  login_parent->setFixedHeight(50);
  auto* login_layout = new QVBoxLayout(login_parent);
  login_layout->setContentsMargins(0, 0, 0, 0);
  login_btn_ = new LoginButton(login_parent);
  login_btn_->setObjectName("login_btn_");
  login_layout->addWidget(login_btn_);
  left->addWidget(login_parent);
  row->addLayout(left);
  // The 890 wide frame less two margins of 56 leaves 778; the 180 wide banner and the 550 wide
  // start button leave at most 48 for this gap, so it shrinks below its hint of 51.
  row->addItem(new QSpacerItem(51, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));

  auto* right = new QGridLayout();
  right->setSpacing(0);
  jump_cantiva_ = new QPushButton(QString::fromUtf8("开始创作"), home_frame_);
  jump_cantiva_->setObjectName("jump_cantiva_");
  jump_cantiva_->setFixedSize(550, 120);
  jump_cantiva_->setStyleSheet(theme::StyleSheet("home_start"));
  right->addWidget(jump_cantiva_, 0, 0);
  right->addItem(VerticalSpacer(), 1, 0);
  home_content_parent_layout_ = new QWidget(home_frame_);
  home_content_parent_layout_->setObjectName("home_content_parent_layout");
  home_content_parent_layout_->setMinimumHeight(HomeWorksWidget::kSize.height());
  right->addWidget(home_content_parent_layout_, 2, 0);
  row->addLayout(right);
  // Finds on_jump_cantiva__clicked() by joining on_, the object name jump_cantiva_ and _clicked.
  // The button must already exist and bear that name here, or the click reaches nothing.
  QMetaObject::connectSlotsByName(this);
}

// InitSn() comes last because it connects works_widget_, which InitProjViewPager() creates.
void HomeWidget::InitView() {
  InitHomeView();
  InitProjViewPager();
  InitSn();
}

void HomeWidget::InitProjViewPager() {
  banner_widget_->InitView();
  banner_widget_->hide();
  auto* layout = new QVBoxLayout(home_content_parent_layout_);
  layout->setContentsMargins(0, 0, 0, 0);
  works_widget_ = new HomeWorksWidget(home_content_parent_layout_);
  layout->addWidget(works_widget_);
  works_widget_->InitView();
  works_widget_->InitData();
}

void HomeWidget::InitHomeView() {
  const qreal ratio = devicePixelRatioF();
  logo_img_->setPixmap(ScaledIcon("cantiva_logo", logo_img_->size(), ratio));
  app_name_logo_lb_->setPixmap(ScaledIcon("app_name_logo_small", kAppNameLogoSize, ratio));
  // The frame holds the focus at first, so that no button shows its keyboard-focus border
  // before the user moves the focus there.
  home_frame_->setFocus();
  // Centres the window by its fixed size: on a 1920 by 1080 screen it lands at x (1920 - 890) / 2
  // = 515 and y (1080 - 532) / 2 = 274. With no screen it is not moved.
  if (const QScreen* screen = QApplication::primaryScreen()) {
    const QRect area = screen->geometry();
    move((area.width() - width()) / 2, (area.height() - height()) / 2);
  }
}

void HomeWidget::InitSn() {
  connect(HomeModuleService::instance(), &HomeModuleService::SnOpenProgramWorkPath, this,
          &HomeWidget::SlOpenProgramWorkPath);
  connect(login_btn_, &LoginButton::clicked, this, &HomeWidget::OnTunevaleLoginBtnClicked);
  connect(login_btn_, &LoginButton::SnLogoutClickedByLoginBt, this,
          &HomeWidget::OnTunevaleLogoutBtnClicked);
  connect(works_widget_, &HomeWorksWidget::SlJumpCreation, this,
          &HomeWidget::PrepareJumpWorkCreatePage);
  connect(banner_widget_, &AppBannerWidget::SnAppBannerClick, this, &HomeWidget::OnAppBannerClick);
  // The state is copied and cleared before the jump, because JumpWorkCreatePage() returns at once
  // while isOpenScheduled is set.
  connect(program_work_timer_, &UiTimer::timeout, this, [this] {
    const QString path = programWorkPath;
    programWorkPath.clear();
    isOpenScheduled = false;
    JumpWorkCreatePage(UserWorkCenter::Path, -1, path);
  });
}

void HomeWidget::InitUserAccount() { UserAccount::instance()->RestoreSavedSignIn(); }

void HomeWidget::InitLocalSettings() { RestoreExportSettings(); }

void HomeWidget::CheckAppEventSuccess(const QList<AppEventInfo>& events) {
  banner_widget_->show();
  banner_widget_->setAppEvents(events);
}

void HomeWidget::LoadUserInfoFail() { login_btn_->SetOffLine(); }

void HomeWidget::LoadUserInfoSuccess(bool is_user_request) {
  login_btn_->SetOnline();
  // A login the user started discards a waiting system-opened file; the start-up one opens it.
  if (is_user_request) {
    // A path whose open is already scheduled must stay, since the timer still has to read it.
    // Clearing an unscheduled one lets PrepareJumpWorkCreatePage() accept opens again.
    if (!isOpenScheduled) programWorkPath.clear();
    return;
  }
  CreateWorkView();
}

void HomeWidget::UpdateUserAvatarImg() { login_btn_->UpdateHeadImg(); }

void HomeWidget::HandleUserAtBlackList() { OpenWindowModal(new BlackUserDialog(this)); }

// The dialog must be on the heap, as closing deletes it. open() returns at once, so whatever
// depends on the answer belongs in |finished|. The callbacks capture the window; that holds
// because the callers make the dialog its child.
void HomeWidget::OpenWindowModal(QDialog* dialog, const std::function<void(int)>& finished) {
  dialog->setAttribute(Qt::WA_DeleteOnClose);
  if (finished) connect(dialog, &QDialog::finished, dialog, finished);
  dialog->open();
}

void HomeWidget::closeEvent(QCloseEvent* event) {
  if (isJumping) {
    event->accept();
    return;
  }
  // The window stays open until the analytics reply arrives; ExitSensorSuccess() ends it.
  event->ignore();
  StartExit();
}

void HomeWidget::ImmExit() { StartExit(); }

// Closing again while the reply is outstanding adds no second connection: Qt::UniqueConnection
// recognises the same member function, which it could not do for a lambda.
void HomeWidget::StartExit() {
  ShowLoading();
  // Connected first: with analytics off the signal comes back inside the call.
  connect(SensorCenter::instance(), &SensorCenter::ExitSensorSuccess, this,
          &HomeWidget::ExitSensorSuccess, Qt::UniqueConnection);
  SensorCenter::instance()->SendExitAppEvent();
}

void HomeWidget::ExitSensorSuccess() {
  // Dropped first, so that a repeated signal cannot run the exit twice.
  disconnect(SensorCenter::instance(), &SensorCenter::ExitSensorSuccess, this,
             &HomeWidget::ExitSensorSuccess);
  HideLoading();
  deleteLater();
  ProgramExit::Exit();
}

}  // namespace cantiva
