#include "view/track/lanes/mark_widget.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <QValidator>
#include <algorithm>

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

// Whether `shorter` is `longer` with one stretch of it deleted.
bool IsDeletionFrom(const QString& shorter, const QString& longer) {
  if (shorter.size() >= longer.size()) return false;
  qsizetype prefix = 0;
  while (prefix < shorter.size() && shorter[prefix] == longer[prefix]) ++prefix;
  qsizetype suffix = 0;
  while (suffix < shorter.size() - prefix &&
         shorter[shorter.size() - 1 - suffix] == longer[longer.size() - 1 - suffix]) {
    ++suffix;
  }
  return prefix + suffix == shorter.size();
}

}  // namespace

// Past the name limit the only edit is a deletion: a longer name the entry was given stays
// whole until the user deletes from it, and nothing the user types makes a text that long.
// The entry validates its text after changing it, so the validator keeps the last text it
// allowed to compare against.
class TypedLengthValidator : public QValidator {
 public:
  TypedLengthValidator(QObject* parent, int max_length)
      : QValidator(parent), max_length_(max_length) {}

  // The text given to the entry, allowed whatever its length.
  void Allow(const QString& text) { allowed_ = text; }

  State validate(QString& input, int&) const override {
    if (input.size() > max_length_ && input != allowed_ && !IsDeletionFrom(input, allowed_)) {
      return Invalid;
    }
    allowed_ = input;
    return Acceptable;
  }

 private:
  int max_length_;
  mutable QString allowed_;
};

MarkWidget::MarkWidget(QWidget* parent) : QWidget(parent) {
  BuildForm();
  setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
  setAttribute(Qt::WA_TranslucentBackground);
  mark_text_->setMaxLength(kMaxNameLength);
  name_limit_ = new TypedLengthValidator(mark_text_, kMaxNameLength);
  mark_text_->setValidator(name_limit_);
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
  // A typed text longer than the limit is cut to it, a given one is kept whole.
  mark_text_->setMaxLength(std::max(kMaxNameLength, static_cast<int>(text.size())));
  name_limit_->Allow(text);
  mark_text_->setText(text);
  mark_text_->selectAll();
  mark_text_->setFocus(Qt::OtherFocusReason);
}

QString MarkWidget::text() const { return mark_text_->text(); }

}  // namespace cantiva
