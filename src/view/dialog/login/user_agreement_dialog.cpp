/*
 * Builds the agreement dialog in code and ties its acceptance to a check box. Toggling the box
 * updates the agree button's enabled state and its style property, and the click handler tests the
 * box once more before accepting. The link buttons look up their document's address in the account
 * settings and open it without ending the dialog. BuildForm has to run before the constructor's
 * connections, since it creates the widgets they use.
 */
#include "view/dialog/login/user_agreement_dialog.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QUrl>
#include <QVBoxLayout>

#include "models/hub/model_provider.h"
#include "models/local/setting_keys.h"
#include "url_opener/url_opener.h"
#include "view/dialog/common/dialog_parts.h"
#include "view/dialog/login/login_dialog_style.h"

namespace cantiva {

namespace {

constexpr int kTitleLeftMargin = 17;
constexpr int kBodySpacing = 30;
constexpr int kBodySideMargin = 40;
constexpr int kMessageWidth = 216;
constexpr int kLinkRowSpacing = 2;
constexpr int kButtonRowMaxHeight = 60;
constexpr int kButtonSpacing = 20;
// Read by the style file: grey until the box is ticked.
constexpr char kAgreedProperty[] = "agreed";

QPushButton* LinkButton(const QString& text, const char* object_name, QWidget* parent) {
  auto* button = new QPushButton(text, parent);
  button->setObjectName(QLatin1String(object_name));
  button->setProperty("loginLink", true);
  // A push button in a dialog is autoDefault unless told otherwise, and could then be pressed by
  // the Enter key. The two buttons at the bottom turn it off for the same reason.
  button->setAutoDefault(false);
  button->setFlat(true);
  button->setCursor(Qt::PointingHandCursor);
  return button;
}

// Reads the address at each click rather than once at construction, so a setting changed while the
// dialog is open takes effect. |fallback| is passed along as the default.
void OpenDocument(const char* key, const char* fallback) {
  url_opener::Open(
      QUrl(ModelProvider::instance()->LocalReqGetQStrData(settings::kGroupAccount, key, fallback)));
}

}  // namespace

UserAgreementDialog::UserAgreementDialog(QWidget* parent) : QDialog(parent) {
  BuildForm();
  dialog_parts::MakeFramelessTranslucent(this);
  connect(agree_bt_, &QPushButton::clicked, this, &UserAgreementDialog::onBt1Click);
  connect(refuse_bt_, &QPushButton::clicked, this, &UserAgreementDialog::onBt2Click);
  connect(agreement_bt_, &QPushButton::clicked, this, &UserAgreementDialog::onAgreementClick);
  connect(privacy_bt_, &QPushButton::clicked, this, &UserAgreementDialog::onPrivacyClick);
  connect(agree_cb_, &QCheckBox::toggled, this, &UserAgreementDialog::onCb1Check);
}

void UserAgreementDialog::BuildForm() {
  setObjectName("UserAgreementDialog");
  setFixedWidth(kWidth);
  resize(kWidth, kFirstHeight);
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  outer->setSpacing(0);
  // The layout sets the dialog's minimum and maximum size from its contents, so kFirstHeight is a
  // starting height and not a fixed one.
  outer->setSizeConstraint(QLayout::SetMinAndMaxSize);
  outer->addWidget(login_style::TitleStrip(tr("关于 Tunevale·Cantiva"), kTitleLeftMargin, this));

  QWidget* body = dialog_parts::MakePanel(dialog_parts::PanelKind::kBody, "body_widget", this);
  auto* column = new QVBoxLayout(body);
  column->setContentsMargins(kBodySideMargin, kBodySpacing, kBodySideMargin, 0);
  column->setSpacing(kBodySpacing);
  auto* message = new QLabel(tr("欢迎使用Tunevale·Cantiva！用户协议于2023年6月12日更新，"
                                "请充分阅读并勾选同意后继续。"),
                             body);
  message->setObjectName("agreement_message_label");
  // Keeps a translated message from being taken for rich text.
  message->setTextFormat(Qt::PlainText);
  message->setWordWrap(true);
  message->setFixedWidth(kMessageWidth);
  column->addWidget(message, 0, Qt::AlignHCenter);

  auto* links = new QHBoxLayout();
  links->setSpacing(kLinkRowSpacing);
  agree_cb_ = login_style::CheckBox(tr("我已阅读并同意"), "agree_cb_", body);
  links->addWidget(agree_cb_, 0, Qt::AlignLeft);
  agreement_bt_ = LinkButton(tr("用户协议"), "agreement_bt_", body);
  links->addWidget(agreement_bt_, 0, Qt::AlignLeft);
  auto* and_label = new QLabel(tr("和"), body);
  and_label->setObjectName("and_label");
  links->addWidget(and_label, 0, Qt::AlignLeft);
  privacy_bt_ = LinkButton(tr("隐私政策"), "privacy_bt_", body);
  links->addWidget(privacy_bt_, 0, Qt::AlignLeft);
  links->addStretch();
  column->addLayout(links);

  auto* buttons = new QWidget(body);
  buttons->setMaximumHeight(kButtonRowMaxHeight);
  auto* row = new QHBoxLayout(buttons);
  row->setSpacing(kButtonSpacing);
  row->addStretch();
  refuse_bt_ = new QPushButton(tr("不同意并退出"), buttons);
  refuse_bt_->setObjectName("refuse_bt_");
  refuse_bt_->setAutoDefault(false);
  agree_bt_ = new QPushButton(tr("同意并继续"), buttons);
  agree_bt_->setObjectName("agree_bt_");
  agree_bt_->setAutoDefault(false);
  // Gives the property a defined value before the style is applied at the end of this method.
  agree_bt_->setProperty(kAgreedProperty, false);
  row->addWidget(refuse_bt_);
  row->addWidget(agree_bt_);
  column->addWidget(buttons);
  outer->addWidget(body, 1);
  login_style::Apply(this);
}

void UserAgreementDialog::onBt1Click() {
  // The button is not disabled during construction, only by a later untick. This test is what
  // makes a click before the first tick do nothing.
  if (agree_cb_->isChecked()) accept();
}

void UserAgreementDialog::onBt2Click() { reject(); }

void UserAgreementDialog::onAgreementClick() {
  OpenDocument(settings::kAccountUserAgreementUrl, settings::kAccountUserAgreementUrlDefault);
}

void UserAgreementDialog::onPrivacyClick() {
  OpenDocument(settings::kAccountPrivacyPolicyUrl, settings::kAccountPrivacyPolicyUrlDefault);
}

void UserAgreementDialog::onCb1Check() {
  // Reads the box itself instead of the signal's argument, so the slot gives the right result when
  // called directly too.
  const bool ticked = agree_cb_->isChecked();
  agree_bt_->setProperty(kAgreedProperty, ticked);
  agree_bt_->setEnabled(ticked);
  // A style sheet does not look at a dynamic property again when its value changes. Removing and
  // reapplying the style makes the button's look follow the new value.
  agree_bt_->style()->unpolish(agree_bt_);
  agree_bt_->style()->polish(agree_bt_);
}

}  // namespace cantiva
