#include "view/track/lanes/mark_widget.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "view/common/theme/theme.h"

namespace cantiva {

namespace {

constexpr QSize kPopupSize(334, 94);
constexpr QSize kFrameSize(330, 90);
constexpr int kPopupMargin = 2;
constexpr int kFrameSpacing = 5;
constexpr int kFrameSideMargin = 15;
constexpr int kFrameTopMargin = 5;
constexpr QSize kEntryMaxSize(290, 20);
constexpr int kButtonRowHeight = 30;
constexpr int kButtonSpacing = 20;
constexpr int kButtonRowRightMargin = 10;
constexpr int kButtonWidth = 86;
constexpr int kButtonMaxHeight = 25;

QPushButton* MakeButton(const char* name, const QString& text, QWidget* parent) {
  auto* button = new QPushButton(text, parent);
  button->setObjectName(name);
  button->setFixedWidth(kButtonWidth);
  button->setMaximumHeight(kButtonMaxHeight);
  return button;
}

}  // namespace

MarkWidget::MarkWidget(QWidget* parent) : QWidget(parent) {
  BuildForm();
  setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
  setAttribute(Qt::WA_TranslucentBackground);
  mark_text_->setMaxLength(kMaxNameLength);
  connect(cancel_button_, &QPushButton::clicked, this, &MarkWidget::CancelMark);
  connect(confirm_button_, &QPushButton::clicked, this,
          [this] { emit ConfirmMark(mark_text_->text()); });
}

void MarkWidget::BuildForm() {
  setObjectName("MarkWidget");
  setWindowTitle("Form");
  setFixedSize(kPopupSize);
  setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
  setStyleSheet(theme::StyleSheet("song_lanes"));
  auto* outer = new QHBoxLayout(this);
  outer->setSpacing(0);
  outer->setContentsMargins(kPopupMargin, kPopupMargin, kPopupMargin, kPopupMargin);

  auto* frame = new QWidget(this);
  frame->setObjectName("mark_frame");
  frame->setAttribute(Qt::WA_StyledBackground);
  frame->setFixedSize(kFrameSize);
  outer->addWidget(frame);
  auto* column = new QVBoxLayout(frame);
  column->setSpacing(kFrameSpacing);
  column->setContentsMargins(kFrameSideMargin, kFrameTopMargin, kFrameSideMargin, 0);

  mark_text_ = new QLineEdit(QStringLiteral("前奏部分"), frame);
  mark_text_->setObjectName("mark_text");
  mark_text_->setMaximumSize(kEntryMaxSize);
  column->addWidget(mark_text_);

  auto* buttons = new QWidget(frame);
  buttons->setObjectName("mark_buttons");
  buttons->setFixedHeight(kButtonRowHeight);
  column->addWidget(buttons);
  auto* row = new QHBoxLayout(buttons);
  row->setSpacing(kButtonSpacing);
  row->setContentsMargins(0, 0, kButtonRowRightMargin, 0);
  row->addStretch();
  cancel_button_ = MakeButton("cancel_button", QStringLiteral("取消标记"), buttons);
  confirm_button_ = MakeButton("confirm_button", QStringLiteral("完成"), buttons);
  row->addWidget(cancel_button_);
  row->addWidget(confirm_button_);
}

void MarkWidget::SetText(const QString& text) {
  mark_text_->setText(text);
  mark_text_->selectAll();
  mark_text_->setFocus(Qt::OtherFocusReason);
}

QString MarkWidget::text() const { return mark_text_->text(); }

}  // namespace cantiva
