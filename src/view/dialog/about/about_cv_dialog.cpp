/*
 * Fills the frame that MakeAboutFrame provides from top to bottom: the logo beside name and
 * version, the licence notice, and a centred row of links. The constructor builds all of it once,
 * and the dialog keeps no state of its own. After that it only reacts: a link click opens a page
 * and closes the window, and a key press may turn on a setting for later starts.
 */
#include "view/dialog/about/about_cv_dialog.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

#include "models/update/app_update_info.h"
#include "url_opener/url_opener.h"
#include "view/common/toast/cv_toast.h"
#include "view/dialog/about/about_frame.h"
#include "view/dialog/about/peak_limiter_setting.h"
#include "works/bean/constants.h"

namespace cantiva {

namespace {

constexpr int kWidth = 360;
constexpr QSize kLogoSize{48, 48};
constexpr QSize kNameSize{120, 12};
constexpr int kNoticeWidth = 216;
constexpr QMargins kButtonRowMargins{20, 0, 20, 0};
constexpr int kRowSpacing = 16;
constexpr int kHeadSpacing = 12;
constexpr char kLogo[] = ":/img/home/cantiva_logo";
constexpr char kName[] = ":/img/home/app_name_logo_small";
// Shown as plain text inside the notice, not opened by a click.
constexpr char kLicenceTextUrl[] = "https://www.gnu.org/licenses/gpl-3.0.html";

// The pixmap is asked for at the parent's pixel ratio, so it stays sharp on scaled screens: a 48 x
// 48 logo at ratio 2 may use up to 96 x 96 device pixels.
QLabel* Picture(const char* path, QSize size, QWidget* parent) {
  auto* label = new QLabel(parent);
  label->setFixedSize(size);
  label->setPixmap(QIcon(QLatin1String(path)).pixmap(label->size(), parent->devicePixelRatioF()));
  return label;
}

QPushButton* LinkButton(const QString& text, const char* object_name, QWidget* parent) {
  auto* button = new QPushButton(text, parent);
  button->setObjectName(QLatin1String(object_name));
  // Push buttons in a QDialog are auto-default unless told otherwise, and Return would then press
  // one and open its page.
  button->setAutoDefault(false);
  return button;
}

}  // namespace

AboutCvDialog::AboutCvDialog(QWidget* parent) : QDialog(parent) {
  const AboutFrame frame =
      MakeAboutFrame(this, QStringLiteral("AboutCvDialog"), tr("关于Tunevale · Cantiva"));
  // Only the width is fixed; the height stays free for the lines the notice needs.
  setFixedWidth(kWidth);
  QWidget* body = frame.body;
  QVBoxLayout* column = frame.column;
  column->setSpacing(kRowSpacing);

  auto* head = new QHBoxLayout();
  head->setSpacing(kHeadSpacing);
  head->addStretch();
  head->addWidget(Picture(kLogo, kLogoSize, body));
  auto* names = new QVBoxLayout();
  names->addWidget(Picture(kName, kNameSize, body));
  auto* version = new QLabel(tr("当前版本：") + QCoreApplication::applicationVersion() +
                                 QStringLiteral("    build：") + QString::number(kRunningBuildId),
                             body);
  version->setObjectName("version_label");
  // Keeps Qt from guessing at rich text, so the version string is shown exactly as it is.
  version->setTextFormat(Qt::PlainText);
  version->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  names->addWidget(version);
  head->addLayout(names);
  head->addStretch();
  column->addLayout(head);

  // The notices the licence asks an interactive program to show: that it is free software
  // under the GPL, that there is no warranty, and where the licence's text is.
  auto* notice = new QLabel(
      tr("Tunevale·Cantiva 是自由软件：你可以依照自由软件基金会发布的 GNU 通用公共许可证"
         "（GPL）第 3 版，或（由你选择）任何更新的版本，重新发布和修改它。本程序不提供任何担保。"
         "许可证全文见源代码中的 LICENSE 文件，或 %1 。“Tunevale”与“Cantiva”为其权利人的商标。")
          .arg(QLatin1String(kLicenceTextUrl)),
      body);
  notice->setObjectName("notice_label");
  notice->setTextFormat(Qt::PlainText);
  notice->setWordWrap(true);
  // Must be the same width that heightForWidth is asked about below, or the height would belong to
  // another line wrapping.
  notice->setFixedWidth(kNoticeWidth);
  // A window does not lay out a wrapped text's height for its width: the whole notice is
  // given the lines it wraps to in the style's font.
  notice->ensurePolished();
  // Text, wrapping and font have to be set by now. Changing the text later would call for
  // measuring again, as the minimum height does not follow it.
  notice->setMinimumHeight(notice->heightForWidth(kNoticeWidth));
  column->addWidget(notice, 0, Qt::AlignHCenter);

  auto* buttons = new QHBoxLayout();
  buttons->setContentsMargins(kButtonRowMargins);
  buttons->addStretch();
  QPushButton* bt3 = LinkButton(tr("开源组件法律声明"), "bt3", body);
  // A hidden widget takes no room in a layout, so the stretches centre the other two buttons as if
  // this one were not there.
  bt3->hide();
  QPushButton* bt1 = LinkButton(tr("用户协议"), "bt1", body);
  QPushButton* bt2 = LinkButton(tr("隐私政策"), "bt2", body);
  buttons->addWidget(bt3);
  buttons->addWidget(bt1);
  buttons->addWidget(bt2);
  buttons->addStretch();
  column->addLayout(buttons);

  connect(bt1, &QPushButton::clicked, this, &AboutCvDialog::onBt1Click);
  connect(bt2, &QPushButton::clicked, this, &AboutCvDialog::onBt2Click);
  connect(bt3, &QPushButton::clicked, this, &AboutCvDialog::onBt3Click);
}

void AboutCvDialog::onBt1Click() {
  url_opener::Open(QUrl(kUserAgreementUrl));
  accept();
}

void AboutCvDialog::onBt2Click() {
  url_opener::Open(QUrl(kPrivacyPolicyUrl));
  accept();
}

void AboutCvDialog::onBt3Click() {}

// The base class goes first, so the dialog's usual keys, such as Escape to close, keep working.
void AboutCvDialog::keyPressEvent(QKeyEvent* event) {
  QDialog::keyPressEvent(event);
  // Holding the key down sends repeats; skipping them gives one message and one switch per press.
  if (event->key() != Qt::Key_1 || event->isAutoRepeat()) return;
  CvToast::instance()->showTips(ToastMsg::TOAST_NORMAL, tr("已开启limiter"));
  SwitchOnPeakLimiterForNextStart();
}

}  // namespace cantiva
