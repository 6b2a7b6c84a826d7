/*
 * Builds a fixed-size dialog inside MakeAboutFrame's frame, with a message and a label that works
 * as a link. QLabel has no signal for a click on plain text, so the dialog filters the label's
 * events and opens the page itself.
 */
#include "view/dialog/about/feedback_dialog.h"

#include <QEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QUrl>
#include <QVBoxLayout>

#include "url_opener/url_opener.h"
#include "view/dialog/about/about_frame.h"
#include "works/bean/constants.h"

namespace cantiva {

namespace {

constexpr QSize kDialogSize{360, 180};

}  // namespace

FeedbackDialog::FeedbackDialog(QWidget* parent) : QDialog(parent) {
  const AboutFrame frame = MakeAboutFrame(this, QStringLiteral("FeedbackDialog"), tr("反馈"));
  setFixedSize(kDialogSize);
  QWidget* body = frame.body;
  QVBoxLayout* column = frame.column;

  auto* text = new QLabel(body);
  text->setObjectName("feedback_text");
  text->setTextFormat(Qt::RichText);
  // The translated lines are escaped, so an angle bracket or ampersand in them shows as text while
  // the paragraph tags still work.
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
}

bool FeedbackDialog::eventFilter(QObject* watched, QEvent* event) {
  // The type test comes first because the cast holds only for mouse events.
  if (watched == link_label_ && event->type() == QEvent::MouseButtonPress &&
      static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
    url_opener::Open(QUrl(kCustomerServiceUrl));
    return true;
  }
  return QDialog::eventFilter(watched, event);
}

}  // namespace cantiva
