/*
 * Handles input on the keyboard strip and converts between white-key indexes, pitches, note names
 * and scale degrees. A mouse move doesn't set the hovered key itself: it stores the pointer's y in
 * PianoState, asks PianoWidget to refresh the hover, then plays hover_pitch_ as it stands if a
 * button is down. Keys held on a MIDI keyboard are kept in a separate list, and a key in either
 * place is highlighted. Wheel input is passed on through signals of the shared pitch axis.
 */
#include "view/piano/roll/piano_roll_widget.h"

#include <QCursor>
#include <QMouseEvent>
#include <QWheelEvent>
#include <array>

#include "models/hub/model_provider.h"
#include "models/local/setting_keys.h"
#include "models/local/setting_rules.h"
#include "view/canvas/time_scale_widget.h"
#include "view/common/menu/picker_menus.h"
#include "view/common/theme/piano_theme.h"
#include "view/edit/audio/audio_bridge.h"
#include "view/edit/audio/audio_control.h"
#include "view/piano/roll/piano_state.h"
#include "view/piano/roll/piano_widget.h"
#include "view/piano/roll/roll_units.h"

namespace cantiva {

namespace {

namespace colours = theme::piano;

constexpr int kOctave = 12;
constexpr int kWhiteKeysPerOctave = 7;
constexpr std::array<int, kWhiteKeysPerOctave> kWhiteKeyClasses = {0, 2, 4, 5, 7, 9, 11};
constexpr std::array<const char*, kOctave> kNoteNames = {"C",  "C#", "D",  "D#", "E",  "F",
                                                         "F#", "G",  "G#", "A",  "A#", "B"};
// Tonic names of the song keys, by pitch class, once the mode word is removed.
constexpr std::array<const char*, kOctave> kKeyNames = {"C",  "D♭", "D",  "E♭", "E",  "F",
                                                        "F♯", "G",  "A♭", "A",  "B♭", "B"};
// Semitones above the tonic for degrees 1 to 7; the minor row is the natural minor scale.
constexpr std::array<int, kWhiteKeysPerOctave> kMajorDegrees = {0, 2, 4, 5, 7, 9, 11};
constexpr std::array<int, kWhiteKeysPerOctave> kMinorDegrees = {0, 2, 3, 5, 7, 8, 10};
constexpr char kNoKey[] = "-";
constexpr char kMajorWord[] = "大调";
constexpr char kMinorWord[] = "小调";
// First character of kMajorWord; GetDrawNumber tells the mode by it, so the two must change
// together.
constexpr char16_t kMajorMark = u'大';

}  // namespace

PianoRollWidget::PianoRollWidget(PianoState* state, QWidget* parent)
    : QWidget(parent), state_(state) {
  setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
  // Without tracking, moves arrive only while a button is down, and the hover would not follow a
  // free pointer.
  setMouseTracking(true);
  // Read only at construction; after that the naming changes through the menu in ShowRollMenu.
  note_names_ =
      ModelProvider::instance()->LocalReqGetIntData(
          settings::kGroupPreferences, settings::kPreferencesRollType,
          settings::kPreferencesRollTypeDefault) == settings::kPreferencesRollTypeNoteNames;
  AudioControl* control = AudioControl::instance();
  connect(control, &AudioControl::MidiRecordStatus, this, &PianoRollWidget::OnMidiRecordStatus);
  connect(control, &AudioControl::MidiInput, this, &PianoRollWidget::OnMidiInput);
}

bool PianoRollWidget::IsHoverPitch(int pitch) const {
  return pitch == hover_pitch_ || held_keys_.contains(pitch);
}

// Playing a MIDI key drops the mouse hover, so only held keys stay lit. A repeated note-on is not
// added twice, so one note-off is enough to release the key; a note-off for a key not held changes
// nothing.
void PianoRollWidget::OnMidiInput(int pitch, bool on) {
  hover_pitch_ = kNoHover;
  if (on && !held_keys_.contains(pitch)) held_keys_.append(pitch);
  if (!on) held_keys_.removeOne(pitch);
  update();
}

// Held keys are forgotten when the recording status changes, so a key whose note-off never arrives
// doesn't stay lit.
void PianoRollWidget::OnMidiRecordStatus() {
  hover_pitch_ = kNoHover;
  held_keys_.clear();
  update();
}

void PianoRollWidget::ShowRollMenu() {
  auto* menu = new MenuSetRoll(this);
  connect(menu, &MenuSetRoll::SetRollType, this, [this](int type) {
    note_names_ = type == settings::kPreferencesRollTypeNoteNames;
    update();
  });
  // popup returns at once, so the menu has to be on the heap and its choice comes back through the
  // signal.
  menu->popup(QCursor::pos());
}

PianoScaleYAxis* PianoRollWidget::scale_y() const { return state_->scale_y(); }

double PianoRollWidget::RowHeight() const { return roll::RowHeight(*scale_y()); }

QSize PianoRollWidget::sizeHint() const {
  return {kWidth, static_cast<int>(roll::kPitchCount * RowHeight())};
}

void PianoRollWidget::set_hover_pitch(int pitch) {
  hover_pitch_ = pitch;
  update();
}

QColor PianoRollWidget::hover_color() const {
  if (state_->track()) return QColor(state_->track()->color());
  return QColor(colours::kDefaultHover);
}

bool PianoRollWidget::IsCKey(int pitch) { return pitch % kOctave == 0; }

bool PianoRollWidget::IsBlackKey(int pitch) {
  switch (pitch % kOctave) {
    case 1:
    case 3:
    case 6:
    case 8:
    case 10:
      return true;
    default:
      return false;
  }
}

// Whole octaves come from the division and the place within the octave from the remainder: index 9
// is octave 1, white key 2, so 12 + 4 = 16, an E.
int PianoRollWidget::WhiteKey2PitchValue(int white_index) {
  return white_index / kWhiteKeysPerOctave * kOctave +
         kWhiteKeyClasses[white_index % kWhiteKeysPerOctave];
}

// Needs a pitch of 0 or more, as the remainder indexes the name table. Pitch 61 gives name 1 and
// octave 61 / 12 - 1 = 4, "C#4".
QString PianoRollWidget::GetKeySign(int pitch) {
  return QString::fromLatin1(kNoteNames[pitch % kOctave]) + QString::number(pitch / kOctave - 1);
}

// Takes the key by value because the mode word is cut out of it: "A小调" becomes "A", index 9.
int PianoRollWidget::GetKeyIndex(QString key) {
  if (key == QLatin1String(kNoKey)) return 0;
  key.remove(QString::fromUtf8(kMajorWord)).remove(QString::fromUtf8(kMinorWord));
  for (int i = 0; i < kOctave; ++i) {
    if (key == QString::fromUtf8(kKeyNames[i])) return i;
  }
  return -1;
}

// The mode is read from the second-last character, and the size check keeps at() in range for
// short names. For "A小调" (index 9) and pitch 60, the step is 0 - 9 = -9, wrapped to 3, which is
// the third minor degree, so the result is 3.
int PianoRollWidget::GetDrawNumber(int pitch, int key_index, const QString& key) {
  const bool major =
      key == QLatin1String(kNoKey) || (key.size() >= 2 && key.at(key.size() - 2) == kMajorMark);
  const auto& degrees = major ? kMajorDegrees : kMinorDegrees;
  int step = pitch % kOctave - key_index;
  if (step < 0) step += kOctave;
  for (int i = 0; i < kWhiteKeysPerOctave; ++i) {
    if (degrees[i] == step) return i + 1;
  }
  return -1;
}

void PianoRollWidget::mousePressEvent(QMouseEvent* event) {
  QWidget::mousePressEvent(event);
  pressed_ = true;
  // Plays the key last set as hovered, not one worked out from the press position.
  AudioBridge::instance()->PlayPitch(hover_pitch_);
}

void PianoRollWidget::mouseReleaseEvent(QMouseEvent* event) {
  QWidget::mouseReleaseEvent(event);
  pressed_ = false;
  if (event->button() == Qt::RightButton) ShowRollMenu();
}

void PianoRollWidget::mouseMoveEvent(QMouseEvent* event) {
  QWidget::mouseMoveEvent(event);
  PianoWidget* view = state_->widget();
  if (view == nullptr) return;
  // The stored y is in the parent's coordinates less the time scale's height: with this widget at
  // y 0 and a time scale 30 high, a pointer at 100 is stored as 70. It must be set before the
  // refresh, which receives no position.
  const QPoint point(event->position().toPoint().x(),
                     event->position().toPoint().y() - view->time_scale()->height());
  state_->set_move_y(mapToParent(point).y());
  view->RefreshPianoRollHover();
  if (pressed_) AudioBridge::instance()->PlayPitch(hover_pitch_);
}

void PianoRollWidget::wheelEvent(QWheelEvent* event) {
  if (event->modifiers() & Qt::AltModifier) {
    emit scale_y()->OtherWidgetScaleYChanged(event->angleDelta().y(),
                                             mapToParent(event->position()));
  } else if (event->angleDelta().x() == 0 && event->angleDelta().y() != 0) {
    // Only purely vertical wheel moves are passed on. The event is handed over by pointer and
    // lives only for this call, so receivers must handle it synchronously.
    emit scale_y()->OtherWidgetScrollChanged(event);
  }
}

}  // namespace cantiva
