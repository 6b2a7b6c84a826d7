/*
 * Lays out the search box and forwards the edit's change signal without its text. Typing and
 * SetText both pass through textChanged to OnTextChanged and out as ChangeText, so listeners have
 * one path to handle and fetch the text themselves.
 */
#include "view/singer/singer_search_widget.h"

#include <QFrame>
#include <QGridLayout>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QSpacerItem>

#include "view/common/theme/theme.h"

namespace cantiva {

namespace {

constexpr QSize kBoxSize{197, 26};
constexpr QSize kIconSize{24, 24};
// Lead space 6, icon 24 and this width of 166 make 196, which fits the box's 197.
constexpr QSize kEditMaxSize{166, 22};
constexpr QSize kLeadSpace{6, 20};
constexpr char kIconPath[] = ":/img/singer/%1";
constexpr char kIconName[] = "search_icon";
constexpr char kStyle[] = "singer";

}  // namespace

SingerSearchWidget::SingerSearchWidget(QWidget* parent) : QWidget(parent) {
  setObjectName("SingerSearchWidget");
  setAttribute(Qt::WA_StyledBackground);
  setFixedSize(kBoxSize);
  auto* outer = new QGridLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  search_frame_ = new QFrame(this);
  search_frame_->setObjectName("search_frame_");
  search_frame_->setFixedSize(kBoxSize);
  outer->addWidget(search_frame_, 0, 0);
  auto* grid = new QGridLayout(search_frame_);
  grid->setContentsMargins(0, 0, 0, 0);
  grid->setSpacing(0);
  grid->addItem(new QSpacerItem(kLeadSpace.width(), kLeadSpace.height(), QSizePolicy::Fixed,
                                QSizePolicy::Minimum),
                0, 0);
  search_icon_ = new QLabel(search_frame_);
  search_icon_->setObjectName("search_icon_");
  search_icon_->setFixedSize(kIconSize);
  search_icon_->setScaledContents(true);
  grid->addWidget(search_icon_, 0, 1);
  search_singer_ = new QLineEdit(search_frame_);
  search_singer_->setObjectName("search_singer_");
  search_singer_->setMaximumSize(kEditMaxSize);
  search_singer_->setFocusPolicy(Qt::StrongFocus);
  search_singer_->setFrame(false);
  search_singer_->setPlaceholderText(tr("搜索歌手"));
  grid->addWidget(search_singer_, 0, 2);
  setStyleSheet(theme::StyleSheet(kStyle));

  InitIcon();
  connect(search_singer_, &QLineEdit::textChanged, this, &SingerSearchWidget::OnTextChanged);
  emit ChangeText();
}

void SingerSearchWidget::InitIcon() {
  // The argument completes the path to ":/img/singer/search_icon". Passing the pixel ratio keeps
  // the icon sharp: at ratio 2 the 24 by 24 label asks for 48 by 48 pixels.
  search_icon_->setPixmap(QIcon(QString::fromLatin1(kIconPath).arg(kIconName))
                              .pixmap(search_icon_->size(), devicePixelRatioF()));
}

void SingerSearchWidget::OnTextChanged(const QString& /*text*/) { emit ChangeText(); }

QString SingerSearchWidget::GetCurrentText() const { return search_singer_->text(); }

// Changes only the placeholder, so no ChangeText follows.
void SingerSearchWidget::SetHintText(const QString& hint) {
  search_singer_->setPlaceholderText(hint);
}

// Announced like typing, but only if the text differs from the current one, because QLineEdit
// stays silent otherwise.
void SingerSearchWidget::SetText(const QString& text) { search_singer_->setText(text); }

}  // namespace cantiva
