/*
 * Draws one message and collects the verdict on it. The constructor builds the widgets from the
 * record, then fills them and measures the text, so the height is ready for the list item as soon
 * as the row exists. The shared record holds the state and the buttons only mirror it: a new
 * verdict goes out as a signal, and the buttons change when RefreshLike() is called after the
 * record has been updated. Pointer events show and hide the buttons.
 */
#include "view/chat/item_chat_list_widget.h"

#include <QFile>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QLoggingCategory>
#include <QPushButton>
#include <QVBoxLayout>

#include "models/account/chatter.h"
#include "models/account/user_account.h"
#include "models/network/chat_info.h"
#include "util/path_utils.h"
#include "view/chat/chat_text.h"
#include "view/common/theme/chat_theme.h"
#include "view/common/theme/theme.h"

namespace cantiva {

namespace {

namespace metrics = theme::chat;

constexpr char kStyle[] = "chat_item";
constexpr qreal kLetterSpacing = 1;

QPushButton* MakeVerdictButton(const char* name, QWidget* parent) {
  auto* button = new QPushButton(parent);
  button->setObjectName(name);
  button->setCheckable(true);
  button->setFixedSize(metrics::kVerdictButtonSize);
  button->setCursor(Qt::PointingHandCursor);
  return button;
}

}  // namespace

// The record must not be null: both steps read it. BuildForm() comes first because InitView() uses
// the widgets it makes.
ItemChatListWidget::ItemChatListWidget(const std::shared_ptr<ChatInfo>& info, QWidget* parent)
    : QWidget(parent), info_(info) {
  BuildForm();
  InitView();
}

void ItemChatListWidget::BuildForm() {
  setMinimumSize(metrics::kRowMinSize);
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  parent_ = new QWidget(this);
  parent_->setObjectName("parent_");
  parent_->setAttribute(Qt::WA_StyledBackground);
  // Set before the style sheet is applied, so that a selector on this property matches from the
  // start.
  parent_->setProperty("user", info_->isUser());
  outer->addWidget(parent_);
  auto* stack = new QVBoxLayout(parent_);
  stack->setSpacing(0);
  stack->setContentsMargins(0, 0, 0, 0);

  auto* message = new QWidget(parent_);
  message->setObjectName("widget");
  auto* message_layout = new QHBoxLayout(message);
  message_layout->setSpacing(metrics::kRowSpacing);
  message_layout->setContentsMargins(metrics::kRowSideMargin, metrics::kRowTopMargin,
                                     metrics::kRowSideMargin, 0);
  avatar_lb_ = new QLabel(message);
  avatar_lb_->setObjectName("avatar_lb_");
  avatar_lb_->setFixedSize(metrics::kAvatarSize);
  content_lb_ = new QLabel(message);
  content_lb_->setObjectName("content_lb_");
  content_lb_->setAlignment(Qt::AlignTop | Qt::AlignLeft);
  content_lb_->setWordWrap(true);
  // Set explicitly, so that the label does not have to guess from the text whether it is markup.
  content_lb_->setTextFormat(Qt::RichText);
  QFont font = content_lb_->font();
  // Absolute spacing adds a fixed distance in pixels between letters, whatever the font size.
  font.setLetterSpacing(QFont::AbsoluteSpacing, kLetterSpacing);
  content_lb_->setFont(font);
  message_layout->addWidget(avatar_lb_, 0, Qt::AlignTop);
  message_layout->addWidget(content_lb_, 1);
  stack->addWidget(message);

  auto* verdicts = new QWidget(parent_);
  verdicts->setObjectName("widget_2");
  // The bar keeps at least this height while its buttons are hidden.
  verdicts->setMinimumHeight(metrics::kVerdictBarMinHeight);
  auto* verdict_layout = new QHBoxLayout(verdicts);
  verdict_layout->setSpacing(metrics::kRowSpacing);
  verdict_layout->setContentsMargins(0, 0, metrics::kVerdictBarRightMargin, 0);
  verdict_layout->addStretch();
  like_btn_ = MakeVerdictButton("like_btn_", verdicts);
  dis_like_btn_ = MakeVerdictButton("dis_like_btn_", verdicts);
  verdict_layout->addWidget(like_btn_);
  verdict_layout->addWidget(dis_like_btn_);
  stack->addWidget(verdicts);
  setStyleSheet(theme::StyleSheet(kStyle, metrics::Palette()));
}

void ItemChatListWidget::InitView() {
  // Hidden until the pointer enters. The user's own rows never show the buttons, so their clicks
  // are not connected.
  SetVerdictButtonsShown(false);
  if (!info_->isUser()) {
    RefreshLike();
    connect(like_btn_, &QPushButton::clicked, this, &ItemChatListWidget::OnLikeClicked);
    connect(dis_like_btn_, &QPushButton::clicked, this, &ItemChatListWidget::OnDislikeClicked);
  }
  LoadAvatar();
  const QString markup = chat_text::MessageMarkup(info_->getContent());
  content_lb_->setText(markup);
  content_lb_->setTextInteractionFlags(Qt::TextSelectableByMouse);
  // The label takes the size of its text here, so the text must be set before and the height read
  // after.
  content_lb_->adjustSize();
  // text() returns the markup, whose template has no line feeds of its own, so only those of the
  // message count. For "a\nb\nc" that is 2, and the result is the label's height plus two line
  // heights.
  const int line_feeds = static_cast<int>(content_lb_->text().count(QLatin1Char('\n')));
  content_height_ = metrics::kLineHeight * line_feeds + content_lb_->height();
  qDebug().noquote() << "chat item new line count: " << line_feeds;
  qDebug().noquote() << "chat item height: " << content_height_;
}

// The user's picture comes from the record. A chatter's is looked up by font id and used only if
// its file, named after the image address, is already on disk; otherwise the label stays as it is,
// and UpdateChatter() can try again later.
void ItemChatListWidget::LoadAvatar() {
  QString file;
  if (info_->isUser()) {
    file = info_->getAvatarImg();
  } else if (const auto chatter = UserAccount::instance()->FindChatterByFont(info_->getChatter())) {
    const QString local = PathUtils::FileInFolder(
        PathUtils::GetHeadImgPath(), PathUtils::GetFileNameWithTypeByUrl(chatter->getImage()));
    if (!local.isEmpty() && QFile::exists(local)) file = local;
  }
  if (file.isEmpty()) return;
  avatar_lb_->setPixmap(QIcon(file).pixmap(avatar_lb_->size(), devicePixelRatioF()));
}

// setChecked() does not emit clicked, so this cannot run the click handlers again.
void ItemChatListWidget::RefreshLike() {
  dis_like_btn_->setChecked(info_->is_dislike());
  like_btn_->setChecked(info_->is_like());
}

void ItemChatListWidget::UpdateChatter(const QString& font) {
  if (info_->isUser() || info_->getChatter() != font) return;
  LoadAvatar();
}

// A new like is only requested: the button goes back and the signal carries the record to the
// presenter. A click on an existing like withdraws it in the record at once, with no signal.
void ItemChatListWidget::OnLikeClicked() {
  if (!info_->is_like()) {
    // The click toggled the button; only the service's answer checks it.
    RefreshLike();
    emit SnClickLike(true, info_);
    return;
  }
  info_->set_like(false);
  RefreshLike();
}

// Mirrors OnLikeClicked(), with false in the signal standing for dislike.
void ItemChatListWidget::OnDislikeClicked() {
  if (!info_->is_dislike()) {
    RefreshLike();
    emit SnClickLike(false, info_);
    return;
  }
  info_->set_dislike(false);
  RefreshLike();
}

void ItemChatListWidget::SetVerdictButtonsShown(bool shown) {
  like_btn_->setVisible(shown);
  dis_like_btn_->setVisible(shown);
}

// Moving on to a button inside the row sends the row no leave event, so the buttons stay up while
// they are being clicked.
void ItemChatListWidget::enterEvent(QEnterEvent* event) {
  QWidget::enterEvent(event);
  // The welcome is a chatter's row too, so its flag has to be tested as well.
  if (!info_->isUser() && !info_->is_first_message()) SetVerdictButtonsShown(true);
}

void ItemChatListWidget::leaveEvent(QEvent* event) {
  QWidget::leaveEvent(event);
  if (!info_->isUser() && !info_->is_first_message()) SetVerdictButtonsShown(false);
}

}  // namespace cantiva
