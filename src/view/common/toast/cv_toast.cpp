/*
 * Shows short messages one at a time in a frameless window that fades in, waits and fades out.
 * showTips either displays a message at once or queues it while busy_ is set. updateUI fills and
 * places the window, showAnim starts the timer, and dismiss fades out and then calls loopEvent for
 * the next message. The close button skips the fade-out and goes straight on to the queue.
 */
#include "view/common/toast/cv_toast.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QPainter>
#include <QPropertyAnimation>
#include <QPushButton>
#include <QVBoxLayout>

#include "font_aliases.h"
#include "util/single_instance.h"
#include "view/common/clock/ui_clock.h"
#include "view/common/theme/theme.h"
#include "view/common/util/screen_util.h"

namespace cantiva {

namespace {

constexpr int kTextPointSize = 14;
constexpr int kLabelExtraWidth = 5;
constexpr QSize kMinimumSize(96, 40);
constexpr QSize kIconSize(20, 20);
constexpr char kRemovedWord[] = "grpc";
constexpr char kInfoIcon[] = ":img/tips/info";
constexpr char kRightIcon[] = ":img/tips/right";
constexpr char kErrorIcon[] = ":img/tips/error";
constexpr char kCloseIcon[] = ":/img/tips/close";

// Text widths are measured with this font and not the label's own, so it has to agree with the
// font that the label's style sheet sets.
QFont MeasuringFont() { return QFont(QString::fromLatin1(fonts::kUiFontFamily), kTextPointSize); }

}  // namespace

CvToast* CvToast::instance() { return SingleInstance<CvToast>::Get(); }

CvToast::CvToast() : text_metrics_(MeasuringFont()) {
  // Must come first: the code below uses close_bt_ and the size of tips_img_, which BuildForm
  // creates.
  BuildForm();
  display_timer_ = UiClock::instance()->CreateTimer(this);
  display_timer_->setSingleShot(true);
  connect(display_timer_, &UiTimer::timeout, this, &CvToast::dismiss);
  setWindowFlags(windowFlags() | Qt::Tool | Qt::FramelessWindowHint);
  setAttribute(Qt::WA_TranslucentBackground);
  connect(close_bt_, &QPushButton::clicked, this, &CvToast::OnCloseClicked);
  // Renders each icon once at the label's size and the screen's pixel ratio: 20 x 20 at ratio 2
  // gives 40 x 40 device pixels.
  const auto render = [this](const char* path) {
    return QIcon(QString::fromLatin1(path))
        .pixmap(tips_img_->size(), devicePixelRatioF(), QIcon::Normal, QIcon::Off);
  };
  info_pixmap_ = render(kInfoIcon);
  right_pixmap_ = render(kRightIcon);
  error_pixmap_ = render(kErrorIcon);
}

CvToast::~CvToast() = default;

void CvToast::BuildForm() {
  resize(kMinimumSize);
  setMinimumSize(kMinimumSize);
  setMaximumWidth(kMaxTextWidth);
  auto* outer = new QVBoxLayout(this);
  outer->setObjectName("verticalLayout_2");
  outer->setSpacing(0);
  outer->setContentsMargins(0, 0, 0, 0);
  frame_ = new QFrame(this);
  frame_->setObjectName("frame");
  frame_->setFrameShape(QFrame::StyledPanel);
  frame_->setFrameShadow(QFrame::Raised);
  frame_->setStyleSheet(theme::StyleSheet("toast_frame"));
  outer->addWidget(frame_);
  auto* row = new QHBoxLayout(frame_);
  row->setObjectName("horizontalLayout");
  row->setSpacing(16);
  // Keeps the left and right margins that the style supplies and fixes only the top and bottom at
  // 10.
  const QMargins style_margins = row->contentsMargins();
  row->setContentsMargins(style_margins.left(), 10, style_margins.right(), 10);
  tips_img_ = new QLabel(frame_);
  tips_img_->setObjectName("tips_img");
  tips_img_->setFixedSize(kIconSize);
  row->addWidget(tips_img_);
  content_text_ = new QLabel(frame_);
  content_text_->setObjectName("content_text");
  content_text_->setMaximumWidth(kMaxTextWidth);
  content_text_->setStyleSheet(theme::StyleSheet("toast_text"));
  content_text_->setAlignment(Qt::AlignCenter);
  content_text_->setWordWrap(true);
  row->addWidget(content_text_);
  close_bt_ = new QPushButton(frame_);
  close_bt_->setObjectName("close_bt");
  close_bt_->setMaximumSize(10, 10);
  close_bt_->setIcon(QIcon(QString::fromLatin1(kCloseIcon)));
  close_bt_->setIconSize(kIconSize);
  close_bt_->setFlat(true);
  row->addWidget(close_bt_);
}

// The limits are inclusive: a text of exactly kShortTextMaxLength characters still gets the short
// time.
int CvToast::DisplayMs(const QString& shown_text) {
  const qsizetype n = shown_text.size();
  if (n <= kShortTextMaxLength) return kShortDisplayMs;
  if (n <= kMediumTextMaxLength) return kMediumDisplayMs;
  return kLongDisplayMs;
}

void CvToast::showTips(ToastMsg::TOAST_LEVEL level, const QString& text) {
  if (text.isEmpty()) return;
  if (!busy_) {
    updateUI(level, text);
    return;
  }
  const ToastMsg message(level, text);
  // While a toast is up, a message equal to a waiting one, or with the same text as the label, is
  // dropped whatever the level of the one shown.
  if (queue_.contains(message) || text == content_text_->text()) return;
  queue_.append(message);
}

void CvToast::updateUI(ToastMsg::TOAST_LEVEL level, const QString& text) {
  busy_ = true;
  QString shown = text;
  shown.remove(QString::fromLatin1(kRemovedWord), Qt::CaseSensitive);
  content_text_->setText(shown);
  tips_img_->setPixmap(PixmapOfLevel(level));
  const int width = text_metrics_.boundingRect(shown).width();
  // The extra 5 px keep a fitting line from wrapping: a 100 px text gets a 105 px label. Wider
  // texts are held at kMaxTextWidth and wrap.
  content_text_->setFixedWidth(width <= kMaxTextWidth ? width + kLabelExtraWidth : kMaxTextWidth);
  // The order matters: the frame adapts to the new label, the window takes the frame's size, and
  // only then can the position be worked out from that size.
  frame_->adjustSize();
  setFixedSize(frame_->size());
  move(ScreenUtil::instance()->GetBottomCenterPos(this->width(), height()));
  showAnim();
}

QPixmap CvToast::PixmapOfLevel(ToastMsg::TOAST_LEVEL level) const {
  switch (level) {
    case ToastMsg::TOAST_NORMAL:
    case ToastMsg::TOAST_SUCCESS:
      return right_pixmap_;
    case ToastMsg::TOAST_INFO:
      return info_pixmap_;
    case ToastMsg::TOAST_ERROR:
      return error_pixmap_;
  }
  // A level outside the cases gives a null pixmap, so the toast appears without an icon.
  return QPixmap();
}

QPropertyAnimation* CvToast::StartFade(qreal from, qreal to) {
  auto* animation = new QPropertyAnimation(this, "windowOpacity");
  animation->setDuration(kFadeMs);
  animation->setStartValue(from);
  animation->setEndValue(to);
  animation->setEasingCurve(QEasingCurve::Linear);
  connect(this, &CvToast::releaseAnim, animation, &QPropertyAnimation::stop);
  // The animation deletes itself once stopped, so callers must not keep the returned pointer
  // beyond that.
  animation->start(QAbstractAnimation::DeleteWhenStopped);
  return animation;
}

void CvToast::showAnim() {
  StartFade(0, 1);
  show();
  // The time runs from the start of the fade-in, so it includes the fade, and its length follows
  // the text as shown.
  display_timer_->start(DisplayMs(content_text_->text()));
}

void CvToast::dismiss() {
  QPropertyAnimation* fade_out = StartFade(1, 0);
  // finished is emitted only when the fade reaches its end; a stop through releaseAnim neither
  // hides the window here nor advances the queue.
  connect(fade_out, &QPropertyAnimation::finished, this, [this] {
    hide();
    // Cleared before loopEvent, because updateUI sets it again for the next toast; in the reverse
    // order that toast would count as idle and showTips would overwrite it.
    busy_ = false;
    loopEvent();
  });
}

void CvToast::loopEvent() {
  if (queue_.isEmpty()) return;
  const ToastMsg next = queue_.takeFirst();
  updateUI(next.getLevel(), next.getMsg());
}

void CvToast::OnCloseClicked() {
  // Keeps the pending timeout from starting a fade-out for a toast that is already hidden.
  display_timer_->stop();
  busy_ = false;
  hide();
  loopEvent();
}

void CvToast::release() {
  display_timer_->stop();
  emit releaseAnim();
  close();
}

void CvToast::paintEvent(QPaintEvent* /*event*/) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(Qt::NoPen);
  // A fill with zero alpha changes no pixel in the painter's default mode, so what is visible
  // comes from frame_ and its children.
  painter.fillRect(rect(), QColor(0, 0, 0, 0));
}

}  // namespace cantiva
