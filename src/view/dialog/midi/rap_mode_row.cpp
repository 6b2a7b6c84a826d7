/*
 * Lays out one line of widgets: caption, current mode, drop-down button and help mark. The mode
 * label's text is itself the row's state, so modeText() returns what the constructor or the last
 * setModeText() put there. The button is not connected here; its owner reaches it through
 * dropDown() and reports a choice back with setModeText().
 */
#include "view/dialog/midi/rap_mode_row.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

#include "view/common/tooltip/cv_tool_tiper.h"

namespace cantiva {

namespace {

constexpr char kDropDownIcon[] = ":/img/dialog/arrow_up_down";
constexpr QSize kDropDownIconSize{10, 10};
constexpr QSize kDropDownSize{16, 16};

}  // namespace

RapModeRow::RapModeRow(QWidget* parent) : QWidget(parent) {
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(0, 0, 0, 0);
  auto* label = new QLabel(tr("合成模式"), this);
  label->setProperty("dialogText", true);
  mode_label_ = new QLabel(tr("节奏"), this);
  mode_label_->setObjectName("mode_label");
  mode_label_->setProperty("dialogText", true);
  drop_down_ = new QPushButton(this);
  drop_down_->setObjectName("mode_drop_down");
  drop_down_->setIcon(QIcon(kDropDownIcon));
  drop_down_->setIconSize(kDropDownIconSize);
  drop_down_->setFixedSize(kDropDownSize);
  // A push button inside a QDialog is auto-default unless told otherwise, and Return could then
  // press it.
  drop_down_->setAutoDefault(false);
  auto* mark = new QLabel(QStringLiteral("?"), this);
  mark->setObjectName("help_mark");
  mark->setAlignment(Qt::AlignCenter);
  help_ = new CvToolTiper(mark, CvToolTip::kDark, QString(), QString());
  row->addWidget(label);
  row->addWidget(mode_label_);
  row->addWidget(drop_down_);
  row->addWidget(mark);
  row->addStretch();
}

QString RapModeRow::modeText() const { return mode_label_->text(); }

void RapModeRow::setModeText(const QString& text) { mode_label_->setText(text); }

void RapModeRow::setHelp(const QString& text) { help_->setMainText(text); }

}  // namespace cantiva
