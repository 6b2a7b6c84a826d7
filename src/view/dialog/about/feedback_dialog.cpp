#include "view/dialog/about/feedback_dialog.h"

#include <QEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QUrl>
#include <QVBoxLayout>

#include "url_opener/url_opener.h"
#include "view/common/theme/theme.h"
#include "works/bean/constants.h"

namespace cantiva {

namespace {

constexpr QSize kDialogSize{360, 180};
constexpr QMargins kBodyMargins{0, 30, 0, 30};
constexpr char kStyle[] = "about";

}  // namespace

FeedbackDialog::FeedbackDialog(QWidget* parent) : QDialog(parent) {
  setObjectName("FeedbackDialog");
  setWindowTitle(tr("反馈"));
  setFixedSize(kDialogSize);
  setAttribute(Qt::WA_DeleteOnClose);

  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  auto* body = new QWidget(this);
  body->setObjectName("about_body");
  body->setAttribute(Qt::WA_StyledBackground);
  outer->addWidget(body);
  auto* column = new QVBoxLayout(body);
  column->setContentsMargins(kBodyMargins);

  auto* text = new QLabel(body);
  text->setObjectName("feedback_text");
  text->setTextFormat(Qt::RichText);
  text->setText(QStringLiteral("<p>%1</p><p>%2</p>")
                    .arg(tr("如您在使用过程中有任何建议或问题，").toHtmlEscaped(),
                         tr("可点击下方链接，咨询Tunevale官方客服。").toHtmlEscaped()));
  text->setAlignment(Qt::AlignCenter);
  column->addWidget(text);

  link_label_ = new QLabel(tr("联系我们"), body);
  link_label_->setObjectName("link_label");
  link_label_->setTextFormat(Qt::PlainText);
  link_label_->setAlignment(Qt::AlignCenter);
  link_label_->setCursor(Qt::PointingHandCursor);
  link_label_->installEventFilter(this);
  column->addWidget(link_label_);

  setStyleSheet(theme::StyleSheet(kStyle));
}

bool FeedbackDialog::eventFilter(QObject* watched, QEvent* event) {
  if (watched == link_label_ && event->type() == QEvent::MouseButtonPress &&
      static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
    url_opener::Open(QUrl(kCustomerServiceUrl));
    return true;
  }
  return QDialog::eventFilter(watched, event);
}

}  // namespace cantiva
