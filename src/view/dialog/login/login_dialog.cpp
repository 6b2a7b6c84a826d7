/*
 * Shows the scan sign-in window and forwards the user's actions to the presenter, which answers
 * through UpdateQRStateView(), ShowQRResult() and AuthSuccess(). The constructor builds the frame
 * and connects the presenter; InitView() then fills the code area, and InitData() asks for the
 * first code. That order matters, because the state updates use the overlay, spinner and refresh
 * label, which are null until InitView() has run. Both buttons and AuthSuccess() stop the polling
 * before they close the dialog.
 */
#include "view/dialog/login/login_dialog.h"

#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QVBoxLayout>

#include "view/common/loading/cv_loading1.h"
#include "view/common/util/card_layout.h"
#include "view/dialog/common/dialog_parts.h"
#include "view/dialog/login/login_dialog_presenter.h"
#include "view/dialog/login/login_dialog_style.h"
#include "view/dialog/login/qr_code_image.h"

namespace cantiva {

namespace {

constexpr char kCloseIcon[] = ":/img/tips/close";
constexpr char kPlatformIcon[] = ":/img/home/tunevale_icon";
constexpr char kWaitingCode[] = ":/img/tips/fade_qr_code";
constexpr char kRefreshIcon[] = ":/img/tips/refresh_static";
constexpr QSize kCloseSize{10, 10};
constexpr QSize kPlatformIconSize{12, 12};
constexpr QSize kRefreshSize{40, 40};
constexpr QSize kSpinnerSize{80, 80};
constexpr QSize kPhoneButtonSize{134, 30};
constexpr int kTitleLeftMargin = 16;
constexpr int kBodySideMargin = 12;
constexpr QMargins kHintMargins{12, 6, 12, 0};
constexpr int kHintSpacing = 2;
constexpr int kCodeColumnSpacing = 18;
constexpr int kStatusHeight = 20;

// Renders an icon for the screen's pixel ratio: a size of 40 by 40 at ratio 1.5 asks for 60 by 60
// pixels, and the ratio stored in the pixmap lets it be laid out in logical units.
QPixmap IconPixmap(const char* name, const QSize& size, qreal ratio) {
  QPixmap pixmap = QIcon(QString::fromLatin1(name)).pixmap(size * ratio);
  pixmap.setDevicePixelRatio(ratio);
  return pixmap;
}

QLabel* HintText(const QString& text, const char* object_name, QWidget* parent) {
  auto* label = new QLabel(text, parent);
  label->setObjectName(QLatin1String(object_name));
  label->setTextFormat(Qt::PlainText);
  return label;
}

}  // namespace

LoginDialog::LoginDialog(QWidget* parent) : QDialog(parent) {
  BuildForm();
  dialog_parts::MakeFramelessTranslucent(this);
  presenter_ = std::make_unique<LoginDialogPresenter>(this);
  presenter_->InitSn();
  // The signal is emitted before reject(), so directly connected slots run while the dialog is
  // still open.
  connect(phone_login_bt_, &QPushButton::clicked, this, [this] {
    presenter_->ReleaseSources();
    emit PhoneLoginButtonClicked();
    reject();
  });
}

// Defined here because destroying the unique_ptr needs the complete presenter type, which the
// header only declares.
LoginDialog::~LoginDialog() = default;

// Builds everything except the contents of code_area_, which stays an empty 108 by 108 square
// until BuildCodeArea() fills it.
void LoginDialog::BuildForm() {
  setObjectName("LoginDialog");
  setFixedSize(kSize);
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  outer->setSpacing(0);

  QWidget* strip =
      dialog_parts::MakePanel(dialog_parts::PanelKind::kTitleStrip, "title_widget", this);
  auto* strip_row = new QHBoxLayout(strip);
  strip_row->setContentsMargins(kTitleLeftMargin, 0, 0, 0);
  close_bt_ = new QPushButton(strip);
  close_bt_->setObjectName("close_bt_");
  close_bt_->setMaximumSize(kCloseSize);
  close_bt_->setIcon(QIcon(kCloseIcon));
  close_bt_->setIconSize(kCloseSize);
  // Push buttons in a dialog are auto-default unless told otherwise, and Enter could then close
  // the window.
  close_bt_->setAutoDefault(false);
  strip_row->addWidget(close_bt_);
  auto* title = dialog_parts::MakeTitleLabel(tr("扫码登录"), "title_label", strip);
  title->setObjectName("login_title_label");
  strip_row->addWidget(title, 1);
  outer->addWidget(strip);

  QWidget* body = dialog_parts::MakePanel(dialog_parts::PanelKind::kBody, "body_widget", this);
  auto* column = new QVBoxLayout(body);
  column->setContentsMargins(kBodySideMargin, 0, kBodySideMargin, 0);
  column->setSpacing(0);
  column->addWidget(BuildHintRow(body), 0, Qt::AlignHCenter);
  // This stretch and the one after the code column share the spare height equally, which centres
  // the code and the phone button between the hint and the status line.
  column->addStretch();

  auto* code_column = new QVBoxLayout();
  code_column->setSpacing(kCodeColumnSpacing);
  code_area_ = new QWidget(body);
  code_area_->setObjectName("code_area_");
  code_area_->setFixedSize(kCodeSide, kCodeSide);
  code_column->addWidget(code_area_, 0, Qt::AlignHCenter);
  phone_login_bt_ = new QPushButton(tr("手机号登录/注册"), body);
  phone_login_bt_->setObjectName("phone_login_bt_");
  phone_login_bt_->setFixedSize(kPhoneButtonSize);
  phone_login_bt_->setAutoDefault(false);
  code_column->addWidget(phone_login_bt_, 0, Qt::AlignHCenter);
  column->addLayout(code_column);
  column->addStretch();

  status_label_ = new QLabel(tr("二维码加载中"), body);
  status_label_->setObjectName("status_label_");
  status_label_->setTextFormat(Qt::PlainText);
  status_label_->setFixedHeight(kStatusHeight);
  status_label_->setAlignment(Qt::AlignCenter);
  column->addWidget(status_label_);
  outer->addWidget(body, 1);

  // A style sheet set on the dialog also reaches descendants added later, so the widgets from
  // BuildCodeArea() need no second call.
  login_style::Apply(this);
}

// The sentence is split into separate labels so that the platform icon can stand in the middle of
// it.
QWidget* LoginDialog::BuildHintRow(QWidget* parent) {
  auto* hint = new QWidget(parent);
  hint->setObjectName("hint_row_");
  auto* row = new QHBoxLayout(hint);
  row->setContentsMargins(kHintMargins);
  row->setSpacing(kHintSpacing);
  row->addWidget(HintText(tr("请使用"), "hint_use_label", hint));
  auto* icon = new QLabel(hint);
  icon->setObjectName("platform_icon_label");
  icon->setFixedSize(kPlatformIconSize);
  icon->setScaledContents(true);
  icon->setPixmap(IconPixmap(kPlatformIcon, kPlatformIconSize, devicePixelRatioF()));
  row->addWidget(icon);
  row->addWidget(HintText(QStringLiteral("TunevaleAPP"), "hint_app_label", hint));
  row->addWidget(HintText(tr("扫码登录"), "hint_scan_label", hint));
  return hint;
}

// Meant to run once, before InitData(): a second call would build another set of code widgets and
// connect the close button again. The event filter can be installed only after BuildCodeArea() has
// created the refresh label.
void LoginDialog::InitView() {
  BuildCodeArea();
  refresh_label_->installEventFilter(this);
  connect(close_bt_, &QPushButton::clicked, this, [this] {
    presenter_->ReleaseSources();
    reject();
  });
}

void LoginDialog::BuildCodeArea() {
  auto* cards = new CardLayout(code_area_);
  cards->setSpacing(0);
  const qreal ratio = devicePixelRatioF();
  qr_code_label_ = new QLabel(code_area_);
  qr_code_label_->setObjectName("qr_code_label_");
  qr_code_label_->setFixedSize(kCodeSide, kCodeSide);
  qr_code_label_->setAlignment(Qt::AlignCenter);
  qr_code_label_->setPixmap(IconPixmap(kWaitingCode, QSize(kCodeSide, kCodeSide), ratio));
  cards->addWidget(qr_code_label_);

  // The overlay has the same size as the code label and is created after it, so it stacks above
  // and covers the code whenever it is visible.
  overlay_ = new QWidget(code_area_);
  overlay_->setObjectName("qr_overlay_");
  overlay_->setAttribute(Qt::WA_StyledBackground);
  overlay_->setFixedSize(kCodeSide, kCodeSide);
  auto* stack = new QVBoxLayout(overlay_);
  stack->setContentsMargins(0, 0, 0, 0);
  stack->setSpacing(0);
  refresh_label_ = new QLabel(overlay_);
  refresh_label_->setObjectName("refresh_label_");
  refresh_label_->setFixedSize(kRefreshSize);
  refresh_label_->setPixmap(IconPixmap(kRefreshIcon, kRefreshSize, ratio));
  // With the refresh label hidden and the spinner left visible, the area starts out in the loading
  // look, matching the status text set in BuildForm().
  refresh_label_->hide();
  stack->addWidget(refresh_label_, 0, Qt::AlignCenter);
  loading_ = new CvLoading1(overlay_);
  loading_->setObjectName("loading_");
  loading_->setFixedSize(kSpinnerSize);
  stack->addWidget(loading_, 0, Qt::AlignCenter);
  cards->addWidget(overlay_);
}

void LoginDialog::InitData() { presenter_->LoadData(); }

// A left press on the refresh label starts a new request and is consumed here. The request first
// switches the view to kLoading, which hides the label, so it cannot be pressed again until a
// failure or expiry brings it back.
bool LoginDialog::eventFilter(QObject* watched, QEvent* event) {
  if (watched == refresh_label_ && event->type() == QEvent::MouseButtonPress &&
      static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
    InitData();
    return true;
  }
  return QDialog::eventFilter(watched, event);
}

// Each state maps to one complete look, so nothing from the previous state lingers. A new state
// needs its own case, since an unknown value leaves the view as it is.
void LoginDialog::UpdateQRStateView(TunevaleLoginStat state) {
  struct Look {
    bool overlay;
    bool spinner;
    bool refresh;
    const char* status;
  };
  Look look;
  switch (state) {
    case kLoading:
      // QT_TR_NOOP only marks the text for the translation tools; the tr() call at the end does
      // the actual lookup.
      look = {true, true, false, QT_TR_NOOP("二维码加载中")};
      break;
    case kCodeShown:
      look = {false, false, false, ""};
      break;
    case kFailed:
      look = {true, false, true, QT_TR_NOOP("获取二维码失败，请轻触刷新后重试")};
      break;
    case kExpired:
      look = {true, false, true, QT_TR_NOOP("二维码已失效，请轻触刷新后重试")};
      break;
    default:
      return;
  }
  overlay_->setVisible(look.overlay);
  loading_->setVisible(look.spinner);
  refresh_label_->setVisible(look.refresh);
  refresh_label_->setEnabled(look.refresh);
  status_label_->setText(tr(look.status));
}

// Draws the code at 108 - 2 * 4 = 100 px, centred in the label, which leaves a 4 px border on each
// side. If the text yields no image, the previous picture stays and the caller has to show the
// failure.
bool LoginDialog::ShowQRResult(const QString& text) {
  const QImage code = DrawLoginQrCode(text);
  if (code.isNull()) return false;
  const int side = kCodeSide - 2 * kCodeBorder;
  qr_code_label_->setPixmap(
      QPixmap::fromImage(code.scaled(side, side, Qt::KeepAspectRatio, Qt::FastTransformation)));
  return true;
}

void LoginDialog::AuthSuccess() {
  presenter_->ReleaseSources();
  accept();
}

}  // namespace cantiva
