/*
 * Draws the account button from the state UserAccount reports and sizes its parent to match. The
 * constructor builds the row once. After that SetOnline(), SetOffLine() and direct callers all go
 * through UpdateStatView(), which picks the avatar, fits the text, fixes the label's width and
 * resizes the parent. The hover handlers only show or hide the logout icon, and eventFilter()
 * turns a left press on that icon into a signal. No copy of the sign-in state is kept here, so a
 * change shows only after a refresh.
 */
#include "view/home/login_button.h"

#include <QEnterEvent>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QMouseEvent>

#include "models/account/user_account.h"
#include "view/common/theme/theme.h"
#include "view/singer/avatar_icon.h"

namespace cantiva {

namespace {

constexpr char kDefaultAvatar[] = ":/img/home/login_default";
constexpr char kLogoutIcon[] = ":/img/home/%1";
constexpr char kLogoutIconName[] = "login_out";
constexpr char kEllipsis[] = "...";
constexpr QSize kAvatarSize{32, 32};
constexpr QSize kLogoutSize{30, 30};
constexpr QColor kAvatarRing{83, 86, 89};
constexpr QMargins kRowMargins{18, 0, 10, 0};
constexpr int kAvatarGap = 5;
constexpr int kNameGap = 2;
// What the container adds to the name label's width, signed in and out.
constexpr int kSignedInExtraWidth = 100;
// The fixed parts of the row are the margins 18 + 10, the avatar 32 and the gaps 5 + 2, 67 in all,
// which fits in 80. The logout icon brings them to 97, which fits in 100. Change a size above and
// these two must be checked again.
constexpr int kSignedOutExtraWidth = 80;

}  // namespace

LoginButton::LoginButton(QWidget* parent)
    : QPushButton(parent),
      row_(new QHBoxLayout(this)),
      avatarLabel(new AvatarIcon(this)),
      defaultAvatar(kDefaultAvatar),
      logoutLabel(new QLabel(this)),
      nameLabel(new QLabel(this)),
      prompt_(tr("点击登录账户")) {
  setObjectName("login_btn_");
  setFixedHeight(kHeight);
  avatarLabel->setObjectName("avatar_label_");
  avatarLabel->set_ring_color(kAvatarRing);
  avatarLabel->setFixedSize(kAvatarSize);
  const qreal ratio = devicePixelRatioF();
  logout_pixmap_ = QIcon(QString(kLogoutIcon).arg(kLogoutIconName)).pixmap(kLogoutSize * ratio);
  logout_pixmap_.setDevicePixelRatio(ratio);
  logoutLabel->setObjectName("logout_label_");
  logoutLabel->setFixedSize(kLogoutSize);
  logoutLabel->setPixmap(logout_pixmap_);
  logoutLabel->hide();
  // Lets eventFilter() see the icon's mouse presses before the label does.
  logoutLabel->installEventFilter(this);
  nameLabel->setObjectName("name_label_");
  // A name with markup characters must appear as typed; as rich text it would also not match the
  // width measured for it.
  nameLabel->setTextFormat(Qt::PlainText);

  row_->setContentsMargins(kRowMargins);
  row_->setSpacing(0);
  row_->addWidget(avatarLabel, 0, Qt::AlignVCenter);
  row_->addSpacing(kAvatarGap);
  row_->addWidget(nameLabel, 0, Qt::AlignVCenter);
  row_->addSpacing(kNameGap);
  setStyleSheet(theme::StyleSheet("home_login"));
  nameLabel->setText(prompt_);
  UpdateStatView();
}

void LoginButton::SetOnline() { UpdateStatView(); }

void LoginButton::SetOffLine() { UpdateStatView(); }

void LoginButton::UpdateHeadImg() {
  const UserAccount* account = UserAccount::instance();
  avatarLabel->setPixmap(account->isConnect() ? QPixmap(account->GetUserAvatarImgPath())
                                              : defaultAvatar);
}

// Text up to 97 wide comes back whole. Longer text grows character by character while prefix and
// dots together stay below 97: with dots 9 wide, the prefix must stay under 88. The whole prefix
// is measured each time, since kerning can make a sum of single widths wrong.
QString LoginButton::FittedName(const QString& text) const {
  const QFontMetrics metrics(nameLabel->font());
  if (metrics.horizontalAdvance(text) <= kMaxNameWidth) return text;
  const int ellipsis = metrics.horizontalAdvance(QLatin1String(kEllipsis));
  QString prefix;
  for (const QChar c : text) {
    if (metrics.horizontalAdvance(prefix + c) + ellipsis >= kMaxNameWidth) break;
    prefix += c;
  }
  return prefix + QLatin1String(kEllipsis);
}

// Resizes the parent, not the button; without a parent nothing happens.
void LoginButton::SetContainerSize(int width) {
  if (parentWidget() != nullptr) parentWidget()->setFixedSize(width, kHeight);
}

void LoginButton::UpdateStatView() {
  UpdateHeadImg();
  // The label's font comes from the style sheet, applied on polishing.
  nameLabel->ensurePolished();
  const QFontMetrics metrics(nameLabel->font());
  if (UserAccount::instance()->isConnect()) {
    // The icon may already be in the row from an earlier refresh, and must not be added twice. It
    // stays hidden until the mouse enters.
    if (row_->indexOf(logoutLabel) < 0) row_->addWidget(logoutLabel, 0, Qt::AlignVCenter);
    const QString name = UserAccount::instance()->getTunevaleName();
    const QString shown = FittedName(name);
    // A shortened name gets the full 97, so the container is at most 197 wide.
    const int width = shown == name ? metrics.horizontalAdvance(name) : kMaxNameWidth;
    nameLabel->setText(shown);
    nameLabel->setFixedWidth(width);
    SetContainerSize(width + kSignedInExtraWidth);
    return;
  }
  // Removing it from the row leaves the label a child of the button, ready for the next sign-in.
  // Hiding it matters when the sign-out happens under the mouse, because leaveEvent() skips the
  // icon once signed out.
  row_->removeWidget(logoutLabel);
  logoutLabel->hide();
  const int width = metrics.horizontalAdvance(prompt_);
  nameLabel->setText(prompt_);
  nameLabel->setFixedWidth(width);
  SetContainerSize(width + kSignedOutExtraWidth);
}

void LoginButton::enterEvent(QEnterEvent* event) {
  if (UserAccount::instance()->isConnect()) {
    logoutLabel->show();
    logoutLabel->setEnabled(true);
  }
  QPushButton::enterEvent(event);
}

void LoginButton::leaveEvent(QEvent* event) {
  if (UserAccount::instance()->isConnect() && logoutLabel->isVisible()) {
    logoutLabel->setEnabled(false);
    logoutLabel->hide();
  }
  QPushButton::leaveEvent(event);
}

bool LoginButton::eventFilter(QObject* watched, QEvent* event) {
  if (watched == logoutLabel && event->type() == QEvent::MouseButtonPress &&
      static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
    emit SnLogoutClickedByLoginBt();
    // Consumes the press. A plain label ignores it, and it would then pass to the button and start
    // a click.
    return true;
  }
  return QPushButton::eventFilter(watched, event);
}

}  // namespace cantiva
