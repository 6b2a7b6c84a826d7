// The song-information fields of the top tool bar: the playhead as time and as bar and beat,
// both typed to jump, and the tempo, time signature and key in force at the playhead, each
// edited as one undo step while the song has only one of them.
#include <QDoubleValidator>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QShortcut>
#include <QTime>
#include <QTimeEdit>

#include "models/util/model_log.h"
#include "view/canvas/current_work.h"
#include "view/canvas/song_position.h"
#include "view/common/menu/picker_menus.h"
#include "view/create/top_bar/top_tool_bar.h"
#include "view/edit/audio/audio_control.h"
#include "view/edit/session/song_session.h"
#include "view/undo/command/song_beat_edit_command.h"
#include "view/undo/command/song_tempo_edit_command.h"
#include "view/undo/command/song_tone_edit_command.h"
#include "works/bean/work.h"

namespace cantiva {

namespace {

// The colon before the milliseconds makes 1 minute, 5 seconds and 250 milliseconds read as
// 01:05:250.
constexpr char kTimeFormat[] = "mm:ss:zzz";
// The millisecond section holds the bar number and the seconds section the beat.
constexpr char kBarBeatFormat[] = "zzz | ss";
// Each # takes a digit or a sign and may stay blank, so both 4/4 and 12/16 fit the mask. It limits
// the characters and not the values, which ParseTimeSignature has to judge.
constexpr char kTimeSignatureMask[] = "##/##";
// Shared by the validator and RefreshBpm, so that the text the bar writes into the field has no
// more decimals than a user may type.
constexpr int kTempoDecimals = 1;
// Room for three digits, the point and one decimal, as in 120.5.
constexpr int kTempoMaxLength = 5;

// Settings common to both time edits; only the display format differs. The buttons and the context
// menu are taken away, so the fields look and act like plain text in the bar.
void PrepareTimeEdit(QTimeEdit* edit, const char* format) {
  edit->setDisplayFormat(QString::fromLatin1(format));
  edit->setLocale(QLocale(QLocale::Chinese, QLocale::China));
  edit->setButtonSymbols(QAbstractSpinBox::NoButtons);
  edit->setContextMenuPolicy(Qt::NoContextMenu);
}

// Records the song's list before |change| and a draft of the lists with |change| made as the
// list after it, then pushes the command, which applies that list through the edit session.
template <typename Command, typename Change>
void PushListEdit(const Work& work, Change change) {
  // A copy: the change is made on the draft, and the song itself stays as it is until the command
  // is pushed.
  TempoMap draft = work.tempo_map();
  change(draft);
  auto* command = new Command;
  command->RecordData(true, work.tempo_map());
  command->RecordData(false, draft);
  SongSession::instance()->Push(command);
}

}  // namespace

// Return only takes the focus away and commits nothing by itself. The bar is installed as event
// filter on the field, so it sees the field's events, the loss of focus among them.
void TopToolBar::DropFocusOnReturn(QWidget* field) {
  // The standard key holds both Return and Enter.
  auto* shortcut = new QShortcut(QKeySequence::InsertParagraphSeparator, field);
  // The shortcut answers only while its own field has the focus. With a wider context the fields
  // would all claim the same key, and Qt would treat it as ambiguous.
  shortcut->setContext(Qt::WidgetShortcut);
  connect(shortcut, &QShortcut::activated, field, &QWidget::clearFocus);
  field->installEventFilter(this);
}

void TopToolBar::InitTimeControl() {
  PrepareTimeEdit(form_.time_control_, kTimeFormat);
  form_.time_control_->setTime(QTime(0, 0));
  DropFocusOnReturn(form_.time_control_);
}

void TopToolBar::InitBeatControl() {
  PrepareTimeEdit(form_.beat_control, kBarBeatFormat);
  // One millisecond and no seconds read as bar 1, beat 0, shown as 001 | 00, until RefreshTime
  // writes the real position.
  form_.beat_control->setTime(QTime(0, 0, 0, 1));
  DropFocusOnReturn(form_.beat_control);
}

void TopToolBar::InitBpmEdit() {
  // The validator belongs to the field and is deleted with it. It still lets unfinished text
  // stand, such as an empty field, which is why CommitTempo parses the text again instead of
  // relying on it.
  auto* validator = new QDoubleValidator(song_position::kMinTempo, song_position::kMaxTempo,
                                         kTempoDecimals, form_.bpm_edit);
  validator->setNotation(QDoubleValidator::StandardNotation);
  // The C locale has a point as decimal sign, which is also what QString::number writes in
  // RefreshBpm. A locale with a decimal comma would not accept the bar's own text.
  validator->setLocale(QLocale::c());
  form_.bpm_edit->setValidator(validator);
  form_.bpm_edit->setMaxLength(kTempoMaxLength);
  form_.bpm_edit->setContextMenuPolicy(Qt::NoContextMenu);
  DropFocusOnReturn(form_.bpm_edit);
  RefreshBpm();
}

void TopToolBar::InitBeatEdit() {
  form_.beat_edit->setInputMask(QString::fromLatin1(kTimeSignatureMask));
  form_.beat_edit->setContextMenuPolicy(Qt::NoContextMenu);
  DropFocusOnReturn(form_.beat_edit);
  // Typing is off until ShowBeatMenu turns it on for a custom signature; an ordinary change comes
  // from the menu.
  form_.beat_edit->setEnabled(false);
  RefreshBeat();
}

// The key is shown in a label, so there is no typing to end with Return and only the event filter
// is needed.
void TopToolBar::InitToneEdit() {
  form_.tone_edit->setContextMenuPolicy(Qt::NoContextMenu);
  form_.tone_edit->installEventFilter(this);
  RefreshTone();
}

// Ends typing in whichever field holds the focus. The transport handlers call it first, because
// the bar's buttons take no focus and a click on them would leave the field in editing.
void TopToolBar::ClearInputWidgetFocus() {
  for (QWidget* field :
       {static_cast<QWidget*>(form_.bpm_edit), static_cast<QWidget*>(form_.time_control_),
        static_cast<QWidget*>(form_.beat_control), static_cast<QWidget*>(form_.beat_edit)}) {
    if (field->hasFocus()) field->clearFocus();
  }
}

// Brings all five fields in line with the playhead. Tempo, signature and key are read again too,
// as each may change along the song.
void TopToolBar::RefreshTime() {
  AudioControl* control = AudioControl::instance();
  const song_position::ClockTime clock = song_position::SplitSeconds(control->cur_play_time());
  const QTime time(clock.hours, clock.minutes, clock.seconds, clock.milliseconds);
  // A time that does not fit (more than 23 hours, a bar beyond 999) keeps what was shown.
  if (time.isValid()) form_.time_control_->setTime(time);
  if (const std::shared_ptr<const Work> work = canvas::CurrentWork()) {
    const song_position::BarBeat position =
        song_position::BarBeatAtTick(*work, control->cur_play_tick());
    // Bar and beat travel in a QTime to suit kBarBeatFormat: bar 12, beat 3 becomes 3 seconds and
    // 12 milliseconds and shows as 012 | 03. SeekToTypedBarBeat takes them out the same way.
    const QTime bar_beat(0, 0, position.beat, position.bar);
    if (bar_beat.isValid()) form_.beat_control->setTime(bar_beat);
  }
  RefreshTone();
  RefreshBeat();
  RefreshBpm();
}

void TopToolBar::RefreshBpm() {
  const std::shared_ptr<const Work> work = canvas::CurrentWork();
  if (!work) return;
  if (const std::shared_ptr<const Tempo> tempo =
          work->GetTempoByTick(AudioControl::instance()->cur_play_tick())) {
    form_.bpm_edit->setText(QString::number(tempo->tempo(), 'f', kTempoDecimals));
  }
  // CommitTempo changes the entry at index 0, which stands for the whole song only while it is the
  // sole one; with several tempos the field just shows the one at the playhead.
  form_.bpm_edit->setEnabled(work->TempoSize() == 1);
}

void TopToolBar::RefreshBeat() {
  const std::shared_ptr<const Work> work = canvas::CurrentWork();
  if (!work) return;
  if (const std::shared_ptr<const Beat> beat =
          work->GetBeatByTick(AudioControl::instance()->cur_play_tick())) {
    form_.beat_edit->setText(song_position::TimeSignatureText(beat->x(), beat->y()));
  }
}

void TopToolBar::RefreshTone() {
  const std::shared_ptr<const Work> work = canvas::CurrentWork();
  if (!work) return;
  if (const std::shared_ptr<const Tone> tone =
          work->GetToneByTick(AudioControl::instance()->cur_play_tick())) {
    form_.tone_edit->setText(tone->tone());
  }
}

// Turns the typed text into one undo step. Without a song, without a tempo entry or with an
// unchanged value it does nothing, so leaving the field untouched adds no step to the undo
// history.
void TopToolBar::CommitTempo() {
  const std::shared_ptr<const Work> work = canvas::CurrentWork();
  if (!work || work->TempoSize() == 0) return;
  const std::optional<float> typed = song_position::ParseTempo(form_.bpm_edit->text());
  if (!typed) {
    // An emptied or unreadable field is no tempo: it shows the current one again.
    RefreshBpm();
    return;
  }
  const float value = *typed;
  if (value == work->GetTempoByIndex(0)->tempo()) return;
  // The playhead keeps its bar and beat, so its time is the one under the new tempo.
  AudioControl* control = AudioControl::instance();
  // Read before the push and turned into seconds after it. Four quarter notes from the start are 2
  // seconds at 120 but 4 seconds at 60; the tick is the same, so seeking to the old seconds would
  // move the playhead musically.
  const int playhead = control->cur_play_tick();
  PushListEdit<SongTempoEditCommand>(*work,
                                     [value](TempoMap& lists) { lists.ModifyTempo(0, value); });
  control->Seek(work->TickToSeconds(playhead), false);
  MODEL_LOG(INFO, LOG_CAT_CREATE) << "set cur bpm: " << value;
}

void TopToolBar::SeekToTypedTime() {
  const QTime time = form_.time_control_->time();
  // The divisors are floating point on purpose: 01:05:250 gives 60 + 5 + 0.25 = 65.25, while an
  // integer division would drop the milliseconds.
  const double seconds = time.minute() * 60.0 + time.second() + time.msec() / 1000.0;
  AudioControl::instance()->Seek(seconds, false);
  MODEL_LOG(INFO, LOG_CAT_CREATE) << " time control seek pos: " << seconds;
}

void TopToolBar::SeekToTypedBarBeat() {
  const std::shared_ptr<const Work> work = canvas::CurrentWork();
  if (!work) return;
  const QTime time = form_.beat_control->time();
  // The milliseconds are the bar and the seconds the beat, so 005 | 02 asks for bar 5, beat 2. The
  // way to seconds goes through a tick because it depends on the song's signatures and tempos.
  const int tick = song_position::TickOfBarBeat(*work, time.msec(), time.second());
  const double seconds = work->TickToSeconds(tick);
  AudioControl::instance()->Seek(seconds, false);
  MODEL_LOG(INFO, LOG_CAT_CREATE) << " beat control seek pos: " << seconds;
}

void TopToolBar::ShowBeatMenu() {
  const std::shared_ptr<const Work> work = canvas::CurrentWork();
  // No song and an empty list are turned away here as well as several signatures, since SetBeat
  // edits the entry at index 0 alone.
  if (!work || work->BeatSize() != 1) {
    showTips(QStringLiteral("当前有多个拍号，请在拍号轨道进行修改"), ToastMsg::TOAST_NORMAL);
    return;
  }
  auto* menu = new MenuSetBeat(this);
  // popup() returns at once and the menu outlives this method, so it has to delete itself when it
  // closes.
  menu->setAttribute(Qt::WA_DeleteOnClose);
  connect(menu, &MenuSetBeat::SelectBeat, this, &TopToolBar::SetBeat);
  connect(menu, &MenuSetBeat::StartCustom, this, [this] {
    // Enabled first, because a disabled widget cannot take the focus.
    form_.beat_edit->setEnabled(true);
    form_.beat_edit->setFocus();
  });
  menu->popup(QCursor::pos());
}

void TopToolBar::SetBeat(const QString& text) {
  const song_position::TimeSignature signature = song_position::ParseTimeSignature(text);
  if (!signature.denominator_allowed) {
    showTips(QStringLiteral("只支持1、2、4、8、16哦~"), ToastMsg::TOAST_NORMAL);
  }
  const std::shared_ptr<const Work> work = canvas::CurrentWork();
  const std::shared_ptr<const Beat> first = work ? work->GetBeatByIndex(0) : nullptr;
  // An equal signature is not pushed, which keeps empty steps out of the undo history. A null
  // first, from a missing song or an empty list, also ends here.
  if (first && (first->x() != signature.x || first->y() != signature.y)) {
    PushListEdit<SongBeatEditCommand>(
        *work, [signature](TempoMap& lists) { lists.ModifyBeat(0, signature.x, signature.y); });
  }
  MODEL_LOG(INFO, LOG_CAT_CREATE) << " beat edit x: " << signature.x << " y: " << signature.y;
}

void TopToolBar::ShowToneMenu() {
  const std::shared_ptr<const Work> work = canvas::CurrentWork();
  if (!work || work->ToneSize() != 1) {
    showTips(QStringLiteral("当前有多个调号，请在调号轨道进行修改"), ToastMsg::TOAST_NORMAL);
    return;
  }
  auto* menu = new MenuSetTone(this);
  menu->setAttribute(Qt::WA_DeleteOnClose);
  connect(menu, &MenuSetTone::SetTone, this, &TopToolBar::ApplyTone);
  // Unlike the popup() of the signature menu, exec() waits until the menu closes, so the
  // connection must be made before it.
  menu->exec(QCursor::pos());
}

void TopToolBar::ApplyTone(const QString& tone) {
  const std::shared_ptr<const Work> work = canvas::CurrentWork();
  if (!work) return;
  const std::shared_ptr<const Tone> current = work->GetToneByTick(0);
  if (current && current->tone() == tone) return;
  // Capturing the text by reference is enough: PushListEdit runs the change before it returns and
  // does not keep it.
  PushListEdit<SongToneEditCommand>(*work, [&tone](TempoMap& lists) { lists.ModifyTone(0, tone); });
}

}  // namespace cantiva
