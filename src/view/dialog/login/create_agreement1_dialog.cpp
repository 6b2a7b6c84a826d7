/*
 * Lays out a notice with a reminder check box and one confirm button, all in the constructor. The
 * notice text takes the spare height, the check box sits under it and the button has its own strip
 * at the bottom. The click handler is the one place where the box is read, so ticking it has no
 * effect until the notice is confirmed.
 */
#include "view/dialog/login/create_agreement1_dialog.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "view/dialog/common/dialog_parts.h"
#include "view/dialog/login/login_dialog_style.h"

namespace cantiva {

namespace {

constexpr QMargins kBodyMargins{40, 20, 40, 0};
constexpr int kBodySpacing = 46;
// Of the 260 px height the title takes 30 and this strip 60, leaving 170 for the content: 20 of
// top margin, then the notice, a gap of 46 and the check box.
constexpr int kButtonStripHeight = 60;
constexpr int kButtonMargin = 20;
constexpr QSize kButtonSize{60, 20};

}  // namespace

CreateAgreement1Dialog::CreateAgreement1Dialog(QWidget* parent) : QDialog(parent) {
  setObjectName("CreateAgreement1Dialog");
  setFixedSize(kSize);
  setWindowFlags(windowFlags() | Qt::Tool);
  dialog_parts::MakeFramelessTranslucent(this);
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  outer->setSpacing(0);
  outer->addWidget(login_style::TitleStrip(QString::fromUtf8("Tunevale·Cantiva"), 0, this));

  QWidget* body = dialog_parts::MakePanel(dialog_parts::PanelKind::kBody, "body_widget", this);
  auto* column = new QVBoxLayout(body);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  auto* content = new QVBoxLayout();
  content->setContentsMargins(kBodyMargins);
  content->setSpacing(kBodySpacing);
  QLabel* notice = dialog_parts::MakeTextLabel(
      tr("请注意：您的实名注册手机号将被记录，仅当用户通过本软件歌声深度合成技术制作违法或不良内容"
         "时，本系统为履行如实记录及举报义务时所用，不会侵犯正常使用者隐私。根据法律规定，您的作品"
         "应当在显著位置标明其所使用的深度合成技术。"),
      "notice_label", body);
  notice->setWordWrap(true);
  notice->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  notice->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::MinimumExpanding);
  content->addWidget(notice, 1);
  remind_cb_ = login_style::CheckBox(tr("下次不再提醒"), "remind_cb_", body);
  content->addWidget(remind_cb_);
  column->addLayout(content, 1);

  auto* strip = new QWidget(body);
  strip->setFixedHeight(kButtonStripHeight);
  auto* row = new QHBoxLayout(strip);
  row->setContentsMargins(0, 0, kButtonMargin, 0);
  row->addStretch();
  know_bt_ = dialog_parts::MakeButton(tr("我已知悉"), dialog_parts::ButtonKind::kConfirm,
                                      "know_bt_", strip);
  know_bt_->setFixedSize(kButtonSize);
  row->addWidget(know_bt_);
  column->addWidget(strip);
  outer->addWidget(body, 1);
  login_style::Apply(this);

  // The dialog is accepted first and the box read afterwards, so the dialog must outlive accept():
  // a slot that reacts to the acceptance and wants to destroy it has to use deleteLater().
  connect(know_bt_, &QPushButton::clicked, this, [this] {
    accept();
    if (remind_cb_->isChecked()) emit haveShowClick();
  });
}

}  // namespace cantiva
