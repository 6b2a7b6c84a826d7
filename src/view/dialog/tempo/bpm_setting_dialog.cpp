/*
 * Builds the tempo dialog and keeps its number in one place, the text of the entry. BuildForm has
 * to run before InitBpmEt, which equips the entry made there. ValidBpm is the one correction step
 * (parse, clamp, rewrite); losing the focus and GetBpmValue both go through it, so reading the
 * value does not depend on a focus change having happened. The preference is only read here, and
 * the result leaves through GetBpmValue alone.
 */
#include "view/dialog/tempo/bpm_setting_dialog.h"

#include <QDoubleValidator>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QVBoxLayout>

#include "models/hub/model_provider.h"
#include "models/local/setting_keys.h"
#include "view/common/theme/theme.h"
#include "view/dialog/common/dialog_parts.h"
#include "view/dialog/song_common/song_dialog_parts.h"
#include "view/dialog/song_common/tempo_limits.h"
#include "view/dialog/song_common/typed_number.h"

namespace cantiva {

namespace {

using song_dialog_parts::TextKind;

constexpr QSize kDialogSize{360, 150};
constexpr int kTopMargin = 20;
constexpr int kLabelToEntry = 20;
constexpr int kEntryToHint = 6;
constexpr int kEntryWidth = 46;
constexpr int kDecimals = 1;
// "400.0".
constexpr int kMaxLength = 5;
constexpr song_dialog_parts::ButtonRowShape kButtonRow{60, QMargins(0, 0, 20, 0), 20,
                                                       theme::kSongDialogSmallButtonSize, true};

// Fixed notation, so 400 gives "400.0", exactly the length the entry admits, and no exponent can
// appear.
QString WithOneDecimal(double bpm) { return QString::number(bpm, 'f', kDecimals); }

}  // namespace

BPMSettingDialog::BPMSettingDialog(QWidget* parent) : QDialog(parent) {
  BuildForm();
  setWindowTitle(tr("曲速设置"));
  InitBpmEt();
}

void BPMSettingDialog::BuildForm() {
  setObjectName("BPMSettingDialog");
  setFixedSize(kDialogSize);
  setModal(true);
  setAttribute(Qt::WA_DeleteOnClose);

  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, kTopMargin, 0, 0);
  column->setSpacing(0);
  auto* row = new QHBoxLayout();
  row->setSpacing(0);
  row->addStretch();
  row->addWidget(song_dialog_parts::MakeText(tr("曲速"), TextKind::kLabel, "bpm_label", this));
  row->addSpacing(kLabelToEntry);
  bpm_et_ = new QLineEdit(this);
  bpm_et_->setObjectName("bpm_et_");
  bpm_et_->setFixedWidth(kEntryWidth);
  row->addWidget(bpm_et_);
  row->addSpacing(kEntryToHint);
  row->addWidget(
      song_dialog_parts::MakeText(tr("数字调节范围为：30~400"), TextKind::kHint, "hint", this));
  row->addStretch();
  column->addLayout(row);
  column->addStretch();
  const auto buttons = song_dialog_parts::AddButtonRow(column, this, kButtonRow);
  song_dialog_parts::ApplyStyle(this);

  connect(buttons.cancel, &QPushButton::clicked, this, &QDialog::reject);
  // Accepting checks nothing; text left out of range is corrected when GetBpmValue reads it.
  connect(buttons.confirm, &QPushButton::clicked, this, &QDialog::accept);
}

void BPMSettingDialog::InitBpmEt() {
  auto* validator = new QDoubleValidator(kMinDialogTempo, kMaxDialogTempo, kDecimals, bpm_et_);
  validator->setNotation(QDoubleValidator::StandardNotation);
  // QString::number and toFloat use a decimal point whatever the system language, so the validator
  // has to expect one too.
  validator->setLocale(QLocale::c());
  bpm_et_->setValidator(validator);
  bpm_et_->setMaxLength(kMaxLength);
  song_dialog_parts::EndEditingOnReturn(bpm_et_);
  // QLineEdit holds back editingFinished while its validator rejects the text, so a half-typed "5"
  // is caught through the focus event.
  bpm_et_->installEventFilter(this);
  // setText bypasses the validator: a stored 500 shows as "500.0" until ValidBpm makes it "400.0".
  bpm_et_->setText(WithOneDecimal(ModelProvider::instance()->LocalReqGetDoubleData(
      settings::kGroupPreferences, settings::kPreferencesBpm, settings::kPreferencesBpmDefault)));
}

bool BPMSettingDialog::eventFilter(QObject* watched, QEvent* event) {
  if (watched == bpm_et_ && event->type() == QEvent::FocusOut) ValidBpm();
  return QDialog::eventFilter(watched, event);
}

void BPMSettingDialog::ValidBpm() {
  // A typed "5" becomes "30.0", and "72" becomes "72.0".
  bpm_et_->setText(WithOneDecimal(ClampDialogTempo(TypedDouble(bpm_et_->text()))));
}

float BPMSettingDialog::GetBpmValue() {
  ValidBpm();
  return bpm_et_->text().toFloat();
}

}  // namespace cantiva
