/*
 * Edits a time signature as two whole numbers, each held only in the text of its entry. BuildForm
 * creates the entries, then InitEntry gives both the same validator, focus filter and stored start
 * value. They differ in ValidTs, which clamps the numerator but moves the denominator to a listed
 * value; it runs when an entry loses the focus and again in each getter. The pick menu writes into
 * the denominator entry directly, so a picked value is later read the same way as a typed one.
 */
#include "view/dialog/tempo/time_signature_setting_dialog.h"

#include <QCursor>
#include <QEvent>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>
#include <cstdlib>

#include "models/hub/model_provider.h"
#include "models/local/setting_keys.h"
#include "view/common/menu/menu_common.h"
#include "view/common/theme/theme.h"
#include "view/dialog/common/dialog_parts.h"
#include "view/dialog/song_common/song_dialog_parts.h"
#include "view/dialog/song_common/typed_number.h"
#include "works/bean/constants.h"

namespace cantiva {

namespace {

using song_dialog_parts::TextKind;

constexpr QSize kDialogSize{360, 180};
constexpr int kTopMargin = 20;
constexpr int kLabelWidth = 25;
constexpr int kLabelToGroup = 16;
constexpr int kGroupSpacing = 3;
constexpr QSize kEntrySize{46, 22};
constexpr QSize kSlashSize{8, 16};
constexpr QSize kDenominatorBoxSize{50, 22};
constexpr int kEntryToPicker = 5;
constexpr QSize kPickerSize{16, 16};
constexpr int kGroupToHint = 6;
// Two digits: "16".
constexpr int kMaxLength = 2;
constexpr int kMenuMinimumWidth = 80;
constexpr song_dialog_parts::ButtonRowShape kButtonRow{60, QMargins(0, 0, 20, 0), 20,
                                                       theme::kSongDialogSmallButtonSize, true};
constexpr char kPickerIcon[] = ":/img/tips/up_down1";

// The allowed value nearest to |value|; a tie goes to the smaller one.
int Snapped(const QList<int>& allowed, int value) {
  // The list must not be empty. It must also be ascending for a tie to go to the smaller value,
  // because only a strictly smaller distance replaces the best so far: for 3 the distances of 2
  // and 4 are both 1 and 2 stays; for 12 the result is 8.
  int best = allowed.first();
  for (int candidate : allowed) {
    if (candidate == value) return candidate;
    // Widened before the subtraction, so that an extreme int cannot overflow.
    if (std::abs(static_cast<long long>(candidate) - value) <
        std::abs(static_cast<long long>(best) - value)) {
      best = candidate;
    }
  }
  return best;
}

}  // namespace

// The list is set before the body runs because InitEntry takes its bounds from it.
TimeSignatureSettingDialog::TimeSignatureSettingDialog(QWidget* parent)
    : QDialog(parent), values_(kBeatDenominators) {
  BuildForm();
  InitTSEt1();
  InitTSEt2();
}

void TimeSignatureSettingDialog::BuildForm() {
  setObjectName("TimeSignatureSettingDialog");
  setFixedSize(kDialogSize);
  setModal(true);
  dialog_parts::MakeFramelessTranslucent(this);

  QWidget* body =
      dialog_parts::MakeTitledPanels(
          this, song_dialog_parts::MakeText(tr("拍号设置"), TextKind::kTitle, "title_label", this))
          .body;

  auto* column = new QVBoxLayout(body);
  column->setContentsMargins(0, kTopMargin, 0, 0);
  column->setSpacing(0);
  auto* row = new QHBoxLayout();
  row->setSpacing(0);
  row->addStretch();
  QLabel* label = song_dialog_parts::MakeText(tr("拍号"), TextKind::kLabel, "ts_label", body);
  label->setFixedWidth(kLabelWidth);
  row->addWidget(label);
  row->addSpacing(kLabelToGroup);

  ts1_et_ = new QLineEdit(body);
  ts1_et_->setObjectName("ts1_et_");
  ts1_et_->setFixedSize(kEntrySize);
  row->addWidget(ts1_et_);
  row->addSpacing(kGroupSpacing);
  QLabel* slash = song_dialog_parts::MakeText("/", TextKind::kLabel, "slash_label", body);
  slash->setFixedSize(kSlashSize);
  slash->setAlignment(Qt::AlignCenter);
  row->addWidget(slash);
  row->addSpacing(kGroupSpacing);

  auto* box = new QWidget(body);
  box->setObjectName("ts2_box");
  // Lets the style sheet paint this plain QWidget, which frames the entry and its picker together.
  box->setAttribute(Qt::WA_StyledBackground);
  box->setFixedSize(kDenominatorBoxSize);
  auto* box_layout = new QHBoxLayout(box);
  box_layout->setContentsMargins(0, 0, kGroupSpacing, 0);
  box_layout->setSpacing(kEntryToPicker);
  ts2_et_ = new QLineEdit(box);
  ts2_et_->setObjectName("ts2_et_");
  box_layout->addWidget(ts2_et_);
  sel_bt_ = new QPushButton(box);
  sel_bt_->setObjectName("sel_bt_");
  sel_bt_->setFixedSize(kPickerSize);
  sel_bt_->setIcon(QIcon(kPickerIcon));
  sel_bt_->setIconSize(kPickerSize);
  // A push button in a dialog is auto-default unless told otherwise, and Return could then open
  // the menu.
  sel_bt_->setAutoDefault(false);
  // Leaves the focus in the entry, so the menu opens on the text as typed.
  sel_bt_->setFocusPolicy(Qt::NoFocus);
  box_layout->addWidget(sel_bt_);
  row->addWidget(box);
  row->addSpacing(kGroupToHint);
  row->addWidget(
      song_dialog_parts::MakeText(tr("数字调节范围为：1~16"), TextKind::kSmallHint, "hint", body));
  row->addStretch();
  column->addLayout(row);
  column->addStretch();
  const auto buttons = song_dialog_parts::AddButtonRow(column, body, kButtonRow);
  song_dialog_parts::ApplyStyle(this);

  connect(buttons.cancel, &QPushButton::clicked, this, &QDialog::reject);
  // Closes without checking the entries; the getters correct them when the opener reads the
  // values.
  connect(buttons.confirm, &QPushButton::clicked, this, &QDialog::accept);
  connect(sel_bt_, &QPushButton::clicked, this, &TimeSignatureSettingDialog::ShowTSSelMenu);
}

void TimeSignatureSettingDialog::InitTSEt1() {
  InitEntry(ts1_et_, settings::kPreferencesBeatX, settings::kPreferencesBeatXDefault);
}

void TimeSignatureSettingDialog::InitTSEt2() {
  InitEntry(ts2_et_, settings::kPreferencesBeatY, settings::kPreferencesBeatYDefault);
}

void TimeSignatureSettingDialog::InitEntry(QLineEdit* entry, const char* key, int fallback) {
  // The range check alone lets 3 pass as a denominator; ValidTs does the snapping. Since both
  // bounds come from the denominator list, a change to its first or last value also changes the
  // range of the numerator.
  entry->setValidator(new QIntValidator(values_.first(), values_.last(), entry));
  entry->setMaxLength(kMaxLength);
  song_dialog_parts::EndEditingOnReturn(entry);
  entry->installEventFilter(this);
  // Text set by code is not checked by the validator, so a stored value outside the range is shown
  // until ValidTs runs.
  entry->setText(QString::number(
      ModelProvider::instance()->LocalReqGetIntData(settings::kGroupPreferences, key, fallback)));
}

bool TimeSignatureSettingDialog::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::FocusOut) {
    if (watched == ts1_et_) ValidTs(true);
    if (watched == ts2_et_) ValidTs(false);
  }
  // The event is passed on, so the entry still does its own focus handling after the correction.
  return QDialog::eventFilter(watched, event);
}

// Only the denominator is snapped to the allowed values: the numerator may be any whole
// number of the entry's range, so 3/4, 6/8 or 12/8 come back as typed.
void TimeSignatureSettingDialog::ValidTs(bool numerator) {
  QLineEdit* entry = numerator ? ts1_et_ : ts2_et_;
  const int typed = TypedInt(entry->text());
  // The result is legal whatever number the text gives: as a numerator 0 becomes 1, 20 becomes 16
  // and 3 stays 3, while as a denominator 3 becomes 2 and 20 becomes 16.
  const int valid =
      numerator ? std::clamp(typed, values_.first(), values_.last()) : Snapped(values_, typed);
  entry->setText(QString::number(valid));
}

int TimeSignatureSettingDialog::GetTimeSignatureValue1() {
  // Corrects first, because Confirm may be reached with the entry still holding unfinished text.
  ValidTs(true);
  return TypedInt(ts1_et_->text());
}

int TimeSignatureSettingDialog::GetTimeSignatureValue2() {
  ValidTs(false);
  return TypedInt(ts2_et_->text());
}

void TimeSignatureSettingDialog::ShowTSSelMenu() {
  auto* menu = new MenuCommon(kMenuMinimumWidth, this);
  QStringList entries;
  for (int value : values_) entries.append(QString::number(value));
  // The text is compared as typed, before any snapping, so an unlisted one such as "3" gives index
  // -1 and matches no entry.
  menu->setData(entries, static_cast<int>(entries.indexOf(ts2_et_->text())));
  // The action's text is one of the listed numbers, so it needs no correction here.
  connect(menu, &QMenu::triggered, this,
          [this](QAction* action) { ts2_et_->setText(action->text()); });
  menu->move(QCursor::pos());
  // Returns at once; the choice arrives later through the triggered connection.
  menu->show();
}

}  // namespace cantiva
