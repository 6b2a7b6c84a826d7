/*
 * Lets the user type or tap a tempo and writes it to the song as one command. speed_ holds the
 * current value: it follows the speed entry through textChanged and takes the tapped result
 * through SpeedChanged. The two radio buttons set to_project_start_, which decides in ApplyToSong
 * whether the tempo goes to tick 0 or to the loop's start. SpeedDialogShowed matches the second
 * option to the song's loop, so it has to run when the window is shown. Both buttons emit
 * CloseSpeedDialog before the dialog rejects itself; Confirm applies the tempo first.
 */
#include "view/dialog/speed_test/manual_speed_test_dialog.h"

#include <QDoubleValidator>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <memory>

#include "view/common/theme/theme.h"
#include "view/dialog/common/dialog_parts.h"
#include "view/dialog/song_common/song_dialog_parts.h"
#include "view/dialog/song_common/tempo_limits.h"
#include "view/dialog/song_common/typed_number.h"
#include "view/dialog/speed_test/manual_speed_ing_dialog.h"
#include "view/edit/session/song_edits.h"
#include "view/edit/session/song_session.h"
#include "view/undo/command/song_tempo_edit_command.h"
#include "works/bean/work.h"

namespace cantiva {

namespace {

using song_dialog_parts::TextKind;
using Tempos = QList<std::shared_ptr<Tempo>>;

constexpr QSize kDialogSize{410, 220};
constexpr QMargins kBodyMargins{24, 20, 24, 16};
constexpr int kSectionSpacing = 14;
constexpr int kEntryLabelWidth = 40;
constexpr QSize kEntryMaxSize{60, 20};
constexpr int kEntryMaxLength = 20;
constexpr int kEntryRowSpacing = 12;
constexpr int kEntryColumnSpacing = 8;
constexpr int kStartButtonWidth = 150;
constexpr int kStartButtonMaxHeight = 55;
constexpr int kTargetLabelWidth = 60;
constexpr int kTargetLabelToOptions = 8;
constexpr int kProjectStartWidth = 120;
constexpr int kSelectStartWidth = 150;
constexpr char kInitialBeats[] = "4";
constexpr char kInitialSpeed[] = "60.0";
// Six significant digits show a tapped 98.6 as "98.6"; nine would bring out the rounding of float
// as 98.5999985.
constexpr int kSpeedDigits = 6;
constexpr song_dialog_parts::ButtonRowShape kButtonRow{0, QMargins(0, 0, 0, 0), 20,
                                                       theme::kDialogButtonSize, false};
constexpr char kHeldProperty[] = "held";
constexpr char kUnavailableProperty[] = "unavailable";

QLineEdit* MakeEntry(const char* object_name, const char* text, QWidget* parent) {
  auto* entry = new QLineEdit(QString::fromLatin1(text), parent);
  entry->setObjectName(QLatin1String(object_name));
  entry->setMaximumSize(kEntryMaxSize);
  entry->setMaxLength(kEntryMaxLength);
  return entry;
}

QRadioButton* MakeTarget(const QString& text, const char* object_name, int width, QWidget* parent) {
  auto* button = new QRadioButton(text, parent);
  button->setObjectName(QLatin1String(object_name));
  button->setFixedWidth(width);
  return button;
}

// The song's tempos as fresh copies, with the tempo at |tick| set to |bpm| (added when none
// sits exactly there).
Tempos WithTempoAt(const Work& work, int tick, float bpm) {
  Tempos tempos;
  bool placed = false;
  for (int index = 0; index < work.TempoSize(); ++index) {
    const auto tempo = work.GetTempoByIndex(index);
    // Only an exact match replaces: with tempos at ticks 0 and 1920, tick 1920 changes the second
    // one, while tick 960 keeps both and adds a third.
    const bool here = tempo->pos() == tick;
    tempos.append(std::make_shared<Tempo>(tempo->pos(), here ? bpm : tempo->tempo()));
    placed = placed || here;
  }
  if (!placed) tempos.append(std::make_shared<Tempo>(tick, bpm));
  return tempos;
}

}  // namespace

ManualSpeedTestDialog::ManualSpeedTestDialog(QWidget* parent) : QDialog(parent) {
  BuildForm();
  setWindowTitle(tr("手动测速"));
}

void ManualSpeedTestDialog::BuildForm() {
  setObjectName("ManualSpeedTestDialog");
  setFixedSize(kDialogSize);
  // Other windows stay usable while this one is open, so the song may change meanwhile;
  // ApplyToSong therefore fetches it afresh.
  setModal(false);
  // With CustomizeWindowHint the title bar gets just the parts named here: a title, but no system
  // close button.
  setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::CustomizeWindowHint |
                 Qt::WindowStaysOnTopHint);
  setAttribute(Qt::WA_TranslucentBackground);
  setAttribute(Qt::WA_DeleteOnClose);

  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  QWidget* body = dialog_parts::MakePanel(dialog_parts::PanelKind::kBody, "body_widget", this);
  outer->addWidget(body);
  auto* column = new QVBoxLayout(body);
  column->setContentsMargins(kBodyMargins);
  column->setSpacing(kSectionSpacing);
  column->addWidget(BuildEntries(body));
  column->addWidget(song_dialog_parts::MakeSeparator(body));
  column->addWidget(BuildTargets(body));
  column->addStretch();
  const auto buttons = song_dialog_parts::AddButtonRow(column, body, kButtonRow);
  SetStartButtonHeld(false);
  song_dialog_parts::ApplyStyle(this);

  // Connected after the entry received its initial text, so changing kInitialSpeed alone does not
  // change what speed_ starts with.
  connect(speed_edit_, &QLineEdit::textChanged, this,
          [this](const QString& text) { speed_ = static_cast<float>(TypedDouble(text)); });
  connect(buttons.cancel, &QPushButton::clicked, this, &ManualSpeedTestDialog::OnCancel);
  connect(buttons.confirm, &QPushButton::clicked, this, &ManualSpeedTestDialog::OnConfirm);
  connect(speed_start_button_, &QPushButton::clicked, this, &ManualSpeedTestDialog::StartTesting);
  connect(speed_start_button_, &QPushButton::pressed, this, [this] { SetStartButtonHeld(true); });
  connect(speed_start_button_, &QPushButton::released, this, [this] { SetStartButtonHeld(false); });
  connect(project_start_pos_, &QRadioButton::toggled, this, [this](bool checked) {
    if (checked) to_project_start_ = true;
  });
  connect(select_start_pos_, &QRadioButton::toggled, this, [this](bool checked) {
    if (checked) to_project_start_ = false;
  });
}

QWidget* ManualSpeedTestDialog::BuildEntries(QWidget* body) {
  auto* section = new QWidget(body);
  auto* row = new QHBoxLayout(section);
  row->setContentsMargins(0, 0, 0, 0);
  auto* grid = new QGridLayout();
  grid->setHorizontalSpacing(kEntryColumnSpacing);
  grid->setVerticalSpacing(kEntryRowSpacing);
  QLabel* beats =
      song_dialog_parts::MakeText(tr("节拍"), TextKind::kSoftLabel, "beats_label", section);
  beats->setFixedWidth(kEntryLabelWidth);
  grid->addWidget(beats, 0, 0);
  tempo_edit_ = MakeEntry("tempo_edit", kInitialBeats, section);
  grid->addWidget(tempo_edit_, 0, 1);
  QLabel* speed =
      song_dialog_parts::MakeText(tr("速度"), TextKind::kSoftLabel, "speed_label", section);
  speed->setFixedWidth(kEntryLabelWidth);
  grid->addWidget(speed, 1, 0);
  speed_edit_ = MakeEntry("speed_edit", kInitialSpeed, section);
  // No range is set: 500 can be typed, and ApplyToSong brings it down to 400.
  auto* validator = new QDoubleValidator(speed_edit_);
  validator->setNotation(QDoubleValidator::StandardNotation);
  // The C locale makes the point the decimal separator here, as in TypedDouble; a locale with a
  // decimal comma would accept text that TypedDouble reads as 0.
  validator->setLocale(QLocale::c());
  speed_edit_->setValidator(validator);
  grid->addWidget(speed_edit_, 1, 1);
  row->addLayout(grid);
  row->addStretch();
  speed_start_button_ = new QPushButton(tr("开始测速"), section);
  speed_start_button_->setObjectName("speed_start_button");
  // QDialog could otherwise make this the default button, and Return in an entry would start a
  // measurement.
  speed_start_button_->setAutoDefault(false);
  speed_start_button_->setFixedWidth(kStartButtonWidth);
  speed_start_button_->setMaximumHeight(kStartButtonMaxHeight);
  speed_start_button_->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
  row->addWidget(speed_start_button_);
  return section;
}

QWidget* ManualSpeedTestDialog::BuildTargets(QWidget* body) {
  auto* section = new QWidget(body);
  auto* row = new QHBoxLayout(section);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(0);
  QLabel* label =
      song_dialog_parts::MakeText(tr("速度添加至"), TextKind::kGreyLabel, "target_label", section);
  label->setFixedWidth(kTargetLabelWidth);
  row->addWidget(label);
  row->addSpacing(kTargetLabelToOptions);
  project_start_pos_ =
      MakeTarget(tr("工程开始位置"), "project_start_pos", kProjectStartWidth, section);
  // Runs before BuildForm connects toggled, so it does not set to_project_start_; the member's
  // initial value has to agree with it.
  project_start_pos_->setChecked(true);
  row->addWidget(project_start_pos_);
  // Both options share one parent, which makes radio buttons exclude each other.
  select_start_pos_ =
      MakeTarget(tr("选中区域的开始位置"), "select_start_pos", kSelectStartWidth, section);
  row->addWidget(select_start_pos_);
  row->addStretch();
  return section;
}

void ManualSpeedTestDialog::SpeedDialogShowed() {
  const std::shared_ptr<const Work> work = SongSession::instance()->work();
  if (!work) return;
  const bool loop_open = work->is_loop_open();
  // The start of a loop is offered only while the loop is open; the property gives the option its
  // unavailable look.
  select_start_pos_->setCheckable(loop_open);
  song_dialog_parts::SetStyleProperty(select_start_pos_, kUnavailableProperty, !loop_open);
  update();
}

void ManualSpeedTestDialog::StartTesting() {
  // The window runs on its own after its StartTesting() returns. A confirmed tempo arrives later
  // in SpeedChanged; after Cancel nothing arrives and the entry keeps its text.
  auto* tapping = new ManualSpeedIngDialog(nullptr);
  connect(tapping, &ManualSpeedIngDialog::SpeedChange, this, &ManualSpeedTestDialog::SpeedChanged);
  tapping->StartTesting();
}

void ManualSpeedTestDialog::SpeedChanged(float bpm) {
  // Set directly as well, because setText emits textChanged only when the text differs.
  speed_ = bpm;
  speed_edit_->setText(QString::number(bpm, 'g', kSpeedDigits));
  update();
}

void ManualSpeedTestDialog::OnConfirm() {
  ApplyToSong();
  emit CloseSpeedDialog();
  reject();
}

void ManualSpeedTestDialog::OnCancel() {
  emit CloseSpeedDialog();
  reject();
}

void ManualSpeedTestDialog::ApplyToSong() {
  const std::shared_ptr<const Work> work = SongSession::instance()->work();
  if (!work) return;
  // An empty or unfinished entry counts as 0, so Confirm then applies 30.
  const auto bpm = static_cast<float>(ClampDialogTempo(speed_));
  auto* command = new SongTempoEditCommand(nullptr);
  // The edit has to stay between the two RecordData calls, and the command is pushed after both.
  command->RecordData(true);
  // For the project start the list holds a single tempo at tick 0, so the song's other tempo
  // changes are not carried over. For the other choice they are, and the loop start is read now,
  // not when the window opened.
  SongSession::instance()->edits().SetTempos(to_project_start_
                                                 ? Tempos{std::make_shared<Tempo>(0, bpm)}
                                                 : WithTempoAt(*work, work->loop_start(), bpm));
  command->RecordData(false);
  SongSession::instance()->Push(command);
}

void ManualSpeedTestDialog::SetStartButtonHeld(bool held) {
  song_dialog_parts::SetStyleProperty(speed_start_button_, kHeldProperty, held);
}

}  // namespace cantiva
