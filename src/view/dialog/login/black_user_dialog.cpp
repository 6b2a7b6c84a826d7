/*
 * Builds a fixed-size frameless notice entirely in its constructor: a title strip on top, and
 * below it a body panel with the message, a contact line, a code picture and one confirm button.
 * The widgets are created with the dialog or one of its panels as parent, so they are destroyed
 * with it. A click on the button runs onPost(), which closes the dialog as accepted.
 */
#include "view/dialog/login/black_user_dialog.h"

#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "view/dialog/common/dialog_parts.h"
#include "view/dialog/login/login_dialog_style.h"

namespace cantiva {

namespace {

constexpr int kTitleLeftMargin = 16;
// The dialog is 361 high and the title strip 30, which leaves 331 for the body; 271 for the
// content then leaves 60 for the button row.
constexpr int kBodyHeight = 271;
constexpr QMargins kBodyMargins{40, 20, 40, 20};
constexpr int kBodySpacing = 14;
constexpr int kContactLeftMargin = 16;
constexpr QSize kContactCodeSize{90, 90};
constexpr int kButtonMargin = 20;
constexpr char kContactCode[] = ":/img/tips/contact_we_qr";

}  // namespace

BlackUserDialog::BlackUserDialog(QWidget* parent) : QDialog(parent) {
  setObjectName("BlackUserDialog");
  setFixedSize(kSize);
  dialog_parts::MakeFramelessTranslucent(this);
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  outer->setSpacing(0);
  QWidget* strip = login_style::TitleStrip(tr("账号已关闭"), kTitleLeftMargin, this);
  // TitleStrip() names its label "title_label" and this lookup relies on that name, so the two
  // must change together. The new name lets a style rule address this title separately.
  strip->findChild<QLabel*>("title_label")->setObjectName("black_title_label");
  outer->addWidget(strip);

  QWidget* body = dialog_parts::MakePanel(dialog_parts::PanelKind::kBody, "body_widget", this);
  auto* column = new QVBoxLayout(body);
  column->setSpacing(0);
  column->setContentsMargins(0, 0, 0, 0);
  auto* content = new QWidget(body);
  content->setFixedHeight(kBodyHeight);
  auto* text_column = new QVBoxLayout(content);
  text_column->setContentsMargins(kBodyMargins);
  text_column->setSpacing(kBodySpacing);
  const QString message =
      tr("您好，") + "\n\n" +
      tr("Cantiva一直致力于为我们的用户提供优质服务与体验。我们发现您的账号存在异常。为此，"
         "我们暂停了您的账户使用。") +
      "\n\n" + tr("敬上，") + "\n" + QString(13, QLatin1Char(' ')) + tr("Tunevale·Cantiva 开发组");
  auto* message_label = new QLabel(message, content);
  message_label->setObjectName("black_message_label");
  // Plain text keeps the line breaks and the run of 13 spaces that indents the signature; rich
  // text would collapse them.
  message_label->setTextFormat(Qt::PlainText);
  message_label->setWordWrap(true);
  text_column->addWidget(message_label);
  auto* contact = new QLabel(tr("如需疑问，请扫描下方二维码联系我们解决，感谢！"), content);
  contact->setObjectName("black_contact_label");
  contact->setTextFormat(Qt::PlainText);
  contact->setContentsMargins(kContactLeftMargin, 0, 0, 0);
  text_column->addWidget(contact, 0, Qt::AlignTop);
  auto* code = new QLabel(content);
  code->setObjectName("contact_code_label");
  code->setFixedSize(kContactCodeSize);
  // The icon is asked for in device pixels, 180 by 180 at a ratio of 2, and the pixmap then
  // carries the ratio so that painting converts back to logical pixels.
  const qreal ratio = devicePixelRatioF();
  QPixmap pixmap = QIcon(kContactCode).pixmap(kContactCodeSize * ratio);
  pixmap.setDevicePixelRatio(ratio);
  code->setPixmap(pixmap);
  text_column->addWidget(code, 0, Qt::AlignHCenter | Qt::AlignTop);
  column->addWidget(content);

  auto* row = new QHBoxLayout();
  row->setContentsMargins(0, 0, kButtonMargin, 0);
  row->addStretch();
  post_bt_ =
      dialog_parts::MakeButton(tr("确定"), dialog_parts::ButtonKind::kConfirm, "post_bt", body);
  row->addWidget(post_bt_);
  column->addLayout(row);
  column->addStretch();
  outer->addWidget(body, 1);
  login_style::Apply(this);
  connect(post_bt_, &QPushButton::clicked, this, &BlackUserDialog::onPost);
}

void BlackUserDialog::onPost() { accept(); }

}  // namespace cantiva
