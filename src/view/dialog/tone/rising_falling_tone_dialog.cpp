/*
 * Takes a semitone shift through one entry and reports it by signal, so the opener has no getter
 * to call. BuildForm creates the entry, and initToneEdit then adds the validator and the start
 * value. Typing and the pick menu both end in the entry's text, which OnConfirm repairs, parses
 * and compares with tone_. That member keeps the opening value for the whole life of the dialog
 * and serves only as the start text and for this comparison.
 */
#include "view/dialog/tone/rising_falling_tone_dialog.h"

#include <QCursor>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStringList>
#include <QVBoxLayout>

#include "view/common/menu/menu_common.h"
#include "view/common/theme/theme.h"
#include "view/dialog/common/dialog_parts.h"
#include "view/dialog/song_common/song_dialog_parts.h"
#include "view/dialog/song_common/typed_number.h"
#include "view/dialog/tone/fix_up_int_validator.h"

namespace cantiva {

namespace {

using song_dialog_parts::TextKind;

constexpr QSize kDialogSize{360, 180};
constexpr int kLowestTone = -6;
constexpr int kHighestTone = 6;
// "-6".
constexpr int kMaxLength = 2;
constexpr int kTitleLeftMargin = 16;
constexpr int kTopMargin = 30;
constexpr int kLabelWidth = 180;
constexpr int kLabelToBox = 33;
constexpr QSize kBoxSize{46, 20};
constexpr int kBoxMargin = 2;
constexpr int kBoxSpacing = 3;
constexpr QSize kPickerSize{12, 16};
constexpr int kMenuMinimumWidth = 60;
constexpr int kMenuRaise = 222;
constexpr song_dialog_parts::ButtonRowShape kButtonRow{60, QMargins(0, 0, 20, 0), 20,
                                                       theme::kSongDialogSmallButtonSize, true};
constexpr char kPickerIcon[] = ":/img/tips/up_down1";

}  // namespace

RisingFallingToneDialog::RisingFallingToneDialog(int tone, QWidget* parent)
    : QDialog(parent), tone_(tone) {
  BuildForm();
  initToneEdit();
}

void RisingFallingToneDialog::BuildForm() {
  setObjectName("RisingFallingToneDialog");
  setFixedSize(kDialogSize);
  // Changing window flags hides a widget that is already visible, so this belongs in construction,
  // before the first show.
  setWindowFlags(windowFlags() | Qt::Tool);
  dialog_parts::MakeFramelessTranslucent(this);

  QLabel* title = song_dialog_parts::MakeText(tr("升降调"), TextKind::kTitle, "title_label", this);
  title->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  const dialog_parts::TitledPanels panels = dialog_parts::MakeTitledPanels(this, title);
  panels.title_row->setContentsMargins(kTitleLeftMargin, 0, 0, 0);
  QWidget* body = panels.body;

  auto* column = new QVBoxLayout(body);
  column->setContentsMargins(0, kTopMargin, 0, 0);
  column->setSpacing(0);
  auto* row = new QHBoxLayout();
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(0);
  QLabel* label = song_dialog_parts::MakeText(tr("升降调"), TextKind::kLabel, "tone_label", body);
  label->setFixedWidth(kLabelWidth);
  label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  row->addWidget(label);
  row->addSpacing(kLabelToBox);
  auto* box = new QWidget(body);
  box->setObjectName("tone_box");
  // Without this attribute a style sheet may not fully paint a plain QWidget used as a frame.
  box->setAttribute(Qt::WA_StyledBackground);
  box->setFixedSize(kBoxSize);
  auto* box_layout = new QHBoxLayout(box);
  box_layout->setContentsMargins(kBoxMargin, kBoxMargin, kBoxMargin, kBoxMargin);
  box_layout->setSpacing(kBoxSpacing);
  tone_edit_ = new QLineEdit(box);
  tone_edit_->setObjectName("tone_edit");
  tone_edit_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  box_layout->addWidget(tone_edit_);
  auto* picker = new QPushButton(box);
  picker->setObjectName("tone_sel_click");
  picker->setFixedSize(kPickerSize);
  picker->setIcon(QIcon(kPickerIcon));
  picker->setIconSize(kPickerSize);
  // Keeps Return from pressing the picker, since push buttons in a dialog are auto-default unless
  // told otherwise.
  picker->setAutoDefault(false);
  // Leaves the focus in the entry, so the menu opens on the text as typed.
  picker->setFocusPolicy(Qt::NoFocus);
  box_layout->addWidget(picker);
  row->addWidget(box);
  row->addStretch();
  column->addLayout(row);
  column->addStretch();
  const auto buttons = song_dialog_parts::AddButtonRow(column, body, kButtonRow);
  song_dialog_parts::ApplyStyle(this);

  // Confirm is not wired to accept directly: the text has to be repaired and reported before the
  // dialog closes. Cancel goes straight to reject and reports nothing.
  connect(buttons.confirm, &QPushButton::clicked, this, &RisingFallingToneDialog::OnConfirm);
  connect(buttons.cancel, &QPushButton::clicked, this, &QDialog::reject);
  connect(picker, &QPushButton::clicked, this, &RisingFallingToneDialog::toneSelClick);
}

void RisingFallingToneDialog::initToneEdit() {
  // Owned by the entry as its parent; the member pointer is kept because FinishEditing calls fixup
  // itself.
  validator_ = new FixUpIntValidator(kLowestTone, kHighestTone, tone_edit_);
  tone_edit_->setValidator(validator_);
  tone_edit_->setMaxLength(kMaxLength);
  song_dialog_parts::EndEditingOnReturn(tone_edit_);
  // The validator does not check text set by code. Opened with 9, the entry shows "9"; Confirm
  // then repairs it to 6 and, as 6 differs from 9, reports it.
  tone_edit_->setText(QString::number(tone_));
}

void RisingFallingToneDialog::toneSelClick() {
  auto* menu = new MenuCommon(kMenuMinimumWidth, this);
  const int current = TypedInt(tone_edit_->text());
  QStringList entries;
  // Listed from high to low, so the index of a tone is 6 minus the tone: 6 is at 0, 0 at 6 and -6
  // at 12.
  for (int tone = kHighestTone; tone >= kLowestTone; --tone) entries.append(QString::number(tone));
  // Text outside the range selects index 0, the entry for 6, which is also the value a repair
  // would give.
  const bool listed = current >= kLowestTone && current <= kHighestTone;
  menu->setData(entries, listed ? kHighestTone - current : 0);
  // A picked text is always within the range, so it is acceptable to the validator as it stands.
  connect(menu, &QMenu::triggered, this,
          [this](QAction* action) { tone_edit_->setText(action->text()); });
  menu->move(QCursor::pos() - QPoint(0, kMenuRaise));
  menu->show();
}

void RisingFallingToneDialog::FinishEditing() {
  // If the entry has the focus, this ends its editing and QLineEdit may already call fixup.
  // Without the focus no such event occurs, so the check below is still needed.
  tone_edit_->clearFocus();
  if (tone_edit_->hasAcceptableInput()) return;
  QString text = tone_edit_->text();
  // fixup changes its argument in place, so it works on a copy that is then written back.
  validator_->fixup(text);
  tone_edit_->setText(text);
}

// The entry's editing ends first, so no unfinished text (a lone sign, 7 to 9) is read and no
// value outside −6 to 6 is reported.
void RisingFallingToneDialog::OnConfirm() {
  FinishEditing();
  const int tone = TypedInt(tone_edit_->text());
  // Sent before accept, while the dialog is still open; an unchanged value closes it silently.
  if (tone != tone_) emit notifyToneChange(tone);
  accept();
}

}  // namespace cantiva
