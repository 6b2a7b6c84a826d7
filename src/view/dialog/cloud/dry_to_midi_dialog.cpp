/*
 * Lays out a picture, hints and one option on titled_frame's panels, then reports the option
 * through a signal when the user starts. The dialog does no conversion itself and does not count
 * the daily uses it mentions. Cancelling closes it without the signal, so a receiver of
 * StartCovert hears only of confirmed starts.
 */
#include "view/dialog/cloud/dry_to_midi_dialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "view/dialog/common/dialog_parts.h"
#include "view/dialog/common/titled_frame.h"

namespace cantiva {

namespace {

constexpr char kIllustration[] = ":/img/dialog/vocal_to_midi";
constexpr QSize kDialogSize{400, 390};
constexpr QSize kIllustrationSize{360, 140};
constexpr QSize kCheckIconSize{14, 14};
constexpr int kBodyMargin = 20;
constexpr int kRowSpacing = 10;

// One icon carries both pictures, and the checkable button draws the one for its state, so no slot
// has to swap them.
QIcon CheckBoxIcon() {
  QIcon icon;
  icon.addFile(":/img/dialog/check_box_off", QSize(), QIcon::Normal, QIcon::Off);
  icon.addFile(":/img/dialog/check_box_on", QSize(), QIcon::Normal, QIcon::On);
  return icon;
}

}  // namespace

DryToMidiDialog::DryToMidiDialog(QWidget* parent) : QDialog(parent) {
  setObjectName("DryToMidiDialog");
  dialog_parts::MakeFramelessTranslucent(this);
  setFixedSize(kDialogSize);
  const titled_frame::Panels panels = titled_frame::Make(this, tr("人声转midi"));
  titled_frame::AddBetaBadge(panels);

  auto* column = new QVBoxLayout(panels.body);
  // No right margin here, because the button row brings its own 20 px; the picture still has 20 px
  // on both sides, as 400 - 20 - 360 = 20.
  column->setContentsMargins(kBodyMargin, kBodyMargin, 0, 0);
  column->setSpacing(kRowSpacing);
  auto* picture = new QLabel(panels.body);
  picture->setObjectName("picture_label");
  picture->setPixmap(QIcon(kIllustration).pixmap(kIllustrationSize));
  column->addWidget(picture);
  auto* heading = new QLabel(tr("将人声音频转换为可编辑的MIDI片段"), panels.body);
  heading->setObjectName("heading_label");
  column->addWidget(heading);
  auto* hints = new QLabel(tr(" · 仅支持中文\n · 仅支持人声音频"), panels.body);
  hints->setObjectName("hint_lines_label");
  column->addWidget(hints);
  pitch_line_option_ = new QPushButton(tr("应用人声音高线"), panels.body);
  pitch_line_option_->setObjectName("pitch_line_option");
  pitch_line_option_->setCheckable(true);
  pitch_line_option_->setChecked(true);
  pitch_line_option_->setIcon(CheckBoxIcon());
  pitch_line_option_->setIconSize(kCheckIconSize);
  pitch_line_option_->setAutoDefault(false);
  column->addWidget(pitch_line_option_, 0, Qt::AlignLeft);
  auto* note = new QLabel(tr("用户每日拥有2次人声转midi机会"), panels.body);
  note->setObjectName("daily_note_label");
  column->addWidget(note);
  column->addStretch();
  const titled_frame::Buttons buttons = titled_frame::MakeButtons(panels.body, tr("开始转换"));
  column->addWidget(buttons.row);
  titled_frame::ApplyStyle(this);

  connect(buttons.confirm, &QPushButton::clicked, this, &DryToMidiDialog::OnStart);
  connect(buttons.cancel, &QPushButton::clicked, this, &QDialog::reject);
}

void DryToMidiDialog::OnStart() {
  // Emitted before accept(), so a directly connected receiver has the option before accepted() and
  // finished() go out.
  emit StartCovert(pitch_line_option_->isChecked());
  accept();
}

}  // namespace cantiva
