/*
 * Assembles a search field from a frame holding a spacer, an icon and a line edit, and keeps the
 * edit's colour in step with its content. QLineEdit::textChanged leads to OnTextChanged(), which
 * picks one of two style sheets and then emits ChangeText(). That signal carries no text, so
 * listeners fetch it with GetCurrentText().
 */
#include "view/common/search/cantiva_search.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QSpacerItem>

#include "view/common/theme/theme.h"

namespace cantiva {

namespace {

constexpr char kIconPath[] = ":/img/singer/%1";
constexpr char kIconName[] = "search_icon";

}  // namespace

CantivaSearch::CantivaSearch(QWidget* parent) : QWidget(parent) {
  auto* grid = new QGridLayout(this);
  grid->setObjectName("gridLayout_2");
  grid->setHorizontalSpacing(0);
  grid->setContentsMargins(0, 0, 0, 0);
  search_frame_ = new QFrame(this);
  search_frame_->setObjectName("search_frame_");
  // At the full 190 px the spacer and icon take 10 + 18 = 28, so the edit gets at most 162 px,
  // below its own limit of 166.
  search_frame_->setMaximumSize(190, 22);
  search_frame_->setStyleSheet(theme::StyleSheet("search_frame"));
  search_frame_->setFrameShape(QFrame::StyledPanel);
  search_frame_->setFrameShadow(QFrame::Raised);
  grid->addWidget(search_frame_, 0, 0);
  auto* row = new QHBoxLayout(search_frame_);
  row->setObjectName("horizontalLayout");
  row->setSpacing(0);
  row->setContentsMargins(0, 0, 0, 0);
  row->addItem(new QSpacerItem(10, 20, QSizePolicy::Fixed, QSizePolicy::Minimum));
  search_icon_ = new QLabel(search_frame_);
  search_icon_->setObjectName("search_icon_");
  search_icon_->setFixedSize(18, 18);
  search_icon_->setStyleSheet(theme::StyleSheet("search_icon"));
  search_icon_->setScaledContents(true);
  search_icon_->setAlignment(Qt::AlignVCenter);
  row->addWidget(search_icon_, 0, Qt::AlignVCenter);
  search_line_ = new QLineEdit(search_frame_);
  search_line_->setObjectName("search_line_");
  search_line_->setMaximumSize(166, 22);
  // The field takes focus by mouse click and is skipped when tabbing through the window.
  search_line_->setFocusPolicy(Qt::ClickFocus);
  search_line_->setAlignment(Qt::AlignVCenter);
  row->addWidget(search_line_, 0, Qt::AlignVCenter);

  // Passing the device pixel ratio keeps the icon sharp: at ratio 2 the 18 x 18 label asks for 36
  // x 36 device pixels.
  search_icon_->setPixmap(QIcon(QString::fromLatin1(kIconPath).arg(kIconName))
                              .pixmap(search_icon_->size(), devicePixelRatioF()));
  connect(search_line_, &QLineEdit::textChanged, this, &CantivaSearch::OnTextChanged);
  // The edit starts empty, so textChanged has not fired yet; this direct call applies the first
  // style. Inside the constructor the virtual style methods resolve to this class's own versions.
  OnTextChanged(search_line_->text());
}

void CantivaSearch::SetPlaceholderText(const QString& text) {
  search_line_->setPlaceholderText(text);
}

QString CantivaSearch::GetCurrentText() const { return search_line_->text(); }

void CantivaSearch::OnTextChanged(const QString& text) {
  search_line_->setStyleSheet(text.isEmpty() ? PlaceHolderStyle() : NormalStyle());
  emit ChangeText();
}

QString CantivaSearch::BaseStyle() const { return theme::StyleSheet("search_line"); }

QString CantivaSearch::PlaceHolderStyle() const {
  // setStyleSheet() replaces the whole sheet, so the base rules must be repeated in front of the
  // colour rule.
  return BaseStyle() +
         theme::StyleSheet("search_line_colour", {{"colour", theme::kPlaceholderText}});
}

QString CantivaSearch::NormalStyle() const {
  return BaseStyle() + theme::StyleSheet("search_line_colour", {{"colour", theme::kText}});
}

}  // namespace cantiva
