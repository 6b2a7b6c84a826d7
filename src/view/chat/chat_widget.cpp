/*
 * Shows the conversation and guards the input. Enter or a press on the icon ends in one slot,
 * which hands the text to the presenter and closes the input; the presenter calls back with rows
 * to add, and an answer or a failure opens the input again. Each message becomes a list item
 * carrying its own row widget, and rows that are not the user's are also kept in a map by their
 * record, so that a verdict can be shown on the right row. The constructor builds the widgets,
 * while InitView() fills in the names and connects the input.
 */
#include "view/chat/chat_widget.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QScrollBar>
#include <QStyle>
#include <QVBoxLayout>

#include "models/account/chatter.h"
#include "models/account/user_account.h"
#include "models/network/chat_info.h"
#include "models/singer/singer_handle.h"
#include "view/chat/chat_presenter.h"
#include "view/chat/item_chat_list_widget.h"
#include "view/common/theme/chat_theme.h"
#include "view/common/theme/theme.h"
#include "view/common/util/qss_style_utils.h"

namespace cantiva {

namespace {

namespace metrics = theme::chat;

constexpr char kStyle[] = "chat_dock";
constexpr char kSendIcon[] = ":/img/tips/edit_send";
constexpr char kBadge[] = "测试";
constexpr char kNormalPlaceholder[] = "发送消息给%1";
constexpr char kWaitingPlaceholder[] = "%1正在回复中，请稍候...";
constexpr char kTyping[] = "对方正在输入中...";
constexpr char kEmptyText[] = "发送内容不能为空哦";
constexpr char kAwaitingAnswer[] = "等待回复中~";
// The line edit's look follows whether it holds text (see the style file).
constexpr char kFilledProperty[] = "filled";

}  // namespace

// The presenter only stores the view while being constructed; its signals are connected after
// BuildForm(), because the slots behind them use the child widgets.
ChatWidget::ChatWidget(QWidget* parent) : QWidget(parent), presenter_(new ChatPresenter(this)) {
  BuildForm();
  presenter_->InitSn();
}

// The presenter has no QObject parent, so it is deleted here. That also cuts its connections to
// the hub and to the rows before the base class destroys the child widgets.
ChatWidget::~ChatWidget() { delete presenter_; }

void ChatWidget::BuildForm() {
  setObjectName("ChatWidget");
  setAttribute(Qt::WA_StyledBackground);
  setMinimumSize(metrics::kDockMinSize);
  auto* stack = new QVBoxLayout(this);
  stack->setContentsMargins(0, metrics::kDockTopMargin, 0, 0);
  stack->setSpacing(0);

  auto* header = new QWidget(this);
  header->setObjectName("widget_2");
  header->setAttribute(Qt::WA_StyledBackground);
  header->setFixedHeight(metrics::kHeaderHeight);
  auto* header_layout = new QHBoxLayout(header);
  header_layout->setContentsMargins(metrics::kHeaderLeftMargin, 0, 0, 0);
  header_layout->setSpacing(metrics::kHeaderSpacing);
  title_lb_ = new QLabel(header);
  title_lb_->setObjectName("title_lb_");
  test_lb_ = new QLabel(tr(kBadge), header);
  test_lb_->setObjectName("test_lb_");
  test_lb_->setMaximumHeight(metrics::kBadgeMaxHeight);
  test_lb_->setAlignment(Qt::AlignCenter);
  header_layout->addStretch();
  header_layout->addWidget(title_lb_);
  header_layout->addWidget(test_lb_);
  header_layout->addStretch();
  stack->addWidget(header);

  // The header and the input area have fixed heights, so the list takes whatever height is left.
  list_widget_ = new QListWidget(this);
  list_widget_->setObjectName("list_widget_");
  list_widget_->setResizeMode(QListView::Fixed);
  stack->addWidget(list_widget_);

  auto* input_area = new QWidget(this);
  input_area->setObjectName("widget_4");
  input_area->setAttribute(Qt::WA_StyledBackground);
  input_area->setFixedHeight(metrics::kInputAreaHeight);
  auto* input_layout = new QHBoxLayout(input_area);
  input_layout->setContentsMargins(metrics::kInputAreaSideMargin, 0, metrics::kInputAreaSideMargin,
                                   0);
  auto* field = new QWidget(input_area);
  field->setObjectName("widget_5");
  field->setAttribute(Qt::WA_StyledBackground);
  field->setFixedHeight(metrics::kFieldHeight);
  auto* field_layout = new QHBoxLayout(field);
  field_layout->setSpacing(metrics::kFieldSpacing);
  send_et_ = new QLineEdit(field);
  send_et_->setObjectName("send_et_");
  send_lb_ = new QLabel(field);
  send_lb_->setObjectName("send_lb_");
  send_lb_->setAlignment(Qt::AlignCenter);
  // The icon is half the field's height on each side, rendered for the screen's pixel ratio so
  // that it stays sharp on scaled displays.
  send_lb_->setPixmap(QIcon(kSendIcon).pixmap(
      QSize(metrics::kFieldHeight, metrics::kFieldHeight) / 2, devicePixelRatioF()));
  send_lb_->setCursor(Qt::PointingHandCursor);
  field_layout->addWidget(send_et_);
  field_layout->addWidget(send_lb_);
  input_layout->addWidget(field);
  stack->addWidget(input_area);
  // Applied after the object names are set: Qt does not restyle a widget just because its name
  // changes later.
  setStyleSheet(theme::StyleSheet(kStyle, metrics::Palette()));
}

// Call once, before the first message: the chatter's name and both placeholders are read only
// here, and a second call would connect the input's slots twice. Without a chatter the name is
// empty.
void ChatWidget::InitView() {
  const auto chatters = UserAccount::instance()->getChatters();
  chatter_name_ = chatters.isEmpty() ? QString() : chatters.first()->getName();
  normal_placeholder_ = tr(kNormalPlaceholder).arg(chatter_name_);
  waiting_placeholder_ = tr(kWaitingPlaceholder).arg(chatter_name_);
  title_lb_->setText(chatter_name_);
  InitLineEdit();
  list_widget_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  list_widget_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  list_widget_->verticalScrollBar()->setStyleSheet(QssStyleUtils::kHomeScrollBarStyle);
  list_widget_->setSelectionMode(QAbstractItemView::NoSelection);
  // Message rows can be tall; scrolling by item would jump over a whole message at a time. The
  // single step below is therefore in pixels.
  list_widget_->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
  list_widget_->verticalScrollBar()->setSingleStep(metrics::kListScrollStep);
  InitSn();
}

void ChatWidget::InitLineEdit() {
  // Called directly because textChanged is not connected yet, so that the empty field starts with
  // the right property.
  SlEtTextChanged();
  send_et_->setPlaceholderText(normal_placeholder_);
  send_lb_->installEventFilter(this);
}

void ChatWidget::InitSn() {
  connect(send_et_, &QLineEdit::textChanged, this, &ChatWidget::SlEtTextChanged);
  connect(send_et_, &QLineEdit::returnPressed, this, &ChatWidget::SlEtReturnPressed);
  connect(SingerHandle::instance(), &SingerHandle::SnPreparedChatterAvatarSuccess, this,
          &ChatWidget::SlPreparedChatterAvatarSuccess);
}

void ChatWidget::InitData() {}

void ChatWidget::SlEtTextChanged() {
  send_et_->setProperty(kFilledProperty, !send_et_->text().isEmpty());
  // Qt does not re-evaluate a style sheet when a dynamic property changes; unpolishing and
  // polishing makes it match the new value.
  send_et_->style()->unpolish(send_et_);
  send_et_->style()->polish(send_et_);
}

// Shared by Enter and the send icon. A refused text stays in the field, so the user can send it
// once the answer has come.
void ChatWidget::SlEtReturnPressed() {
  const QString text = send_et_->text();
  if (text.isEmpty()) {
    showTips(tr(kEmptyText), ToastMsg::TOAST_NORMAL);
    return;
  }
  if (!edit_enabled_) {
    showTips(tr(kAwaitingAnswer), ToastMsg::TOAST_NORMAL);
    return;
  }
  // Works on the copy taken above; clear() then empties the field and, through textChanged, resets
  // its look.
  presenter_->SendMsg(text.trimmed());
  send_et_->clear();
  SetEditEnable(false);
}

// Gives rows that were built before the picture was on disk another chance to load it. Every row
// is asked; those of the user or of another chatter ignore the call.
void ChatWidget::SlPreparedChatterAvatarSuccess(const QString& font) {
  for (int row = 0; row < list_widget_->count(); ++row) {
    if (auto* item =
            qobject_cast<ItemChatListWidget*>(list_widget_->itemWidget(list_widget_->item(row)))) {
      item->UpdateChatter(font);
    }
  }
}

bool ChatWidget::eventFilter(QObject* watched, QEvent* event) {
  // A QLabel has no clicked signal, so the press is caught here. Returning true ends its handling.
  if (watched == send_lb_ && event->type() == QEvent::MouseButtonPress) {
    SlEtReturnPressed();
    return true;
  }
  return QWidget::eventFilter(watched, event);
}

void ChatWidget::AddUserMsg(const std::shared_ptr<ChatInfo>& info) { AddRow(info); }

void ChatWidget::AddAIMsg(const std::shared_ptr<ChatInfo>& info) {
  AddRow(info);
  SetEditEnable(true);
}

void ChatWidget::AddRow(const std::shared_ptr<ChatInfo>& info) {
  auto* item = new QListWidgetItem();
  auto* row = new ItemChatListWidget(info, this);
  // The row has measured its text in its constructor, so the item's height is known before it
  // enters the list. It is set once and does not follow later changes.
  item->setSizeHint(QSize(row->width(), row->content_label_height() + metrics::kRowExtraHeight));
  if (!info->isUser()) {
    // The key compares by pointer, not by content: the hub has to hand back this same record for
    // the verdict to find its row.
    answer_rows_.insert(info, row);
    // The presenter is the context object, so the connection ends when the destructor deletes it.
    // The lambda also swaps the arguments into ClickLike()'s order.
    connect(row, &ItemChatListWidget::SnClickLike, presenter_,
            [this](bool like, const std::shared_ptr<ChatInfo>& record) {
              presenter_->ClickLike(record, like);
            });
  }
  // The item has to be in the list before a widget can be set on it; the list then owns both.
  list_widget_->addItem(item);
  list_widget_->setItemWidget(item, row);
  // Making the newest row current scrolls a visible list to it.
  list_widget_->setCurrentRow(list_widget_->count() - 1);
}

// The line edit itself stays enabled, so the next text can be typed while waiting; only the flag,
// tested in SlEtReturnPressed(), holds back the sending.
void ChatWidget::SetEditEnable(bool enable) {
  if (enable) {
    title_lb_->setText(chatter_name_);
    send_et_->setPlaceholderText(normal_placeholder_);
    send_et_->setFocus();
  } else {
    title_lb_->setText(tr(kTyping));
    send_et_->setPlaceholderText(waiting_placeholder_);
    send_et_->clearFocus();
  }
  edit_enabled_ = enable;
}

void ChatWidget::ClickLikeSuccess(const std::shared_ptr<ChatInfo>& info) {
  // value() gives null for an unknown record, and the call then does nothing.
  if (auto* row = answer_rows_.value(info)) row->RefreshLike();
}

// No row needs undoing: the buttons were set back to the record's state before the request went
// out.
void ChatWidget::ClickLikeFail(const QString& text) { showTips(text, ToastMsg::TOAST_INFO); }

}  // namespace cantiva
