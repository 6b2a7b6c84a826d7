/*
 * Paints the keyboard strip in one of two labellings, then dims the rows outside the singable
 * range. paintEvent chooses the pen and brush, and DrawWhiteKeys reads them back from the painter,
 * so they must be set before either labelling runs. White keys are drawn before black ones, which
 * lie on top of them. Both labellings share the same key helpers and differ in the text they
 * supply.
 */
#include <QPainter>
#include <array>

#include "models/work/user_work_center.h"
#include "view/common/theme/piano_theme.h"
#include "view/edit/audio/audio_control.h"
#include "view/piano/roll/piano_roll_widget.h"
#include "view/piano/roll/roll_units.h"

namespace cantiva {

namespace {

namespace colours = theme::piano;

constexpr int kOctave = 12;
constexpr int kWhiteKeysPerOctave = 7;
constexpr int kKeyLineWidth = 2;
constexpr int kLabelInset = 4;
constexpr int kNumberInset = 10;
constexpr int kOctaveLabelWidth = 78;
constexpr int kNumberFontPoints = 10;
// Right-aligned and centred both ways, as the black keys' labels are placed.
constexpr Qt::Alignment kBlackKeyLabel = Qt::AlignRight | Qt::AlignHCenter | Qt::AlignVCenter;
constexpr char kNoKey[] = "-";

// The song's key at the playhead; no key without a work.
QString KeyAtPlayhead() {
  const std::shared_ptr<const Work> work = UserWorkCenter::instance()->GetCurWork();
  if (!work) return QString::fromLatin1(kNoKey);
  const std::shared_ptr<const Tone> tone =
      work->GetToneByTick(AudioControl::instance()->cur_play_tick());
  return tone ? tone->tone() : QString::fromLatin1(kNoKey);
}

// Counts white keys upwards from the bottom edge, while y grows downwards. With a total height of
// 1000 and keys 20 high, key 0 spans y 980 to 1000 and key 1 spans 960 to 980.
QRectF WhiteKeyRect(int white_index, int total_height, double white_key_height) {
  return {0, total_height - (white_index + 1) * white_key_height,
          static_cast<double>(PianoRollWidget::kWhiteKeyWidth), white_key_height};
}

}  // namespace

void PianoRollWidget::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setPen(QPen(QColor(colours::kKeyLine), kKeyLineWidth));
  painter.setBrush(QColor(colours::kWhiteKey));
  const double r = RowHeight();
  // Truncated just as in sizeHint, so the lowest key ends at the widget's bottom edge.
  const int total = static_cast<int>(roll::kPitchCount * r);
  // Seven white keys share the height of twelve pitch rows: rows 14 high give white keys 24 high.
  // The two therefore line up again at every octave.
  const double k = r * kOctave / kWhiteKeysPerOctave;
  if (note_names_) {
    DrawInternational(painter, total, k);
  } else {
    DrawSimpleNumbered(painter, total, k);
  }
  painter.setPen(Qt::NoPen);
  painter.setOpacity(colours::kUnsingableKeyShade);
  painter.setBrush(Qt::black);
  // Top of the highest sung row, and below it the bottom of the lowest sung row. With 128 rows and
  // a highest sung pitch of 84, the upper shade would cover 128 - 84 - 1 = 43 rows, pitches 85 to
  // 127.
  const double sung_top = (roll::kPitchCount - roll::kHighestSungPitch - 1) * r;
  const double sung_bottom = (roll::kPitchCount - roll::kLowestSungPitch) * r;
  painter.drawRect(QRectF(0, 0, width(), sung_top));
  painter.drawRect(QRectF(0, sung_bottom, width(), (height() - 1) - sung_bottom));
}

void PianoRollWidget::DrawWhiteKeys(QPainter& painter, int total_height, double white_key_height,
                                    bool named) const {
  // Kept aside because highlighting and naming a key change both, and the next key has to start
  // from the originals.
  const QPen key_pen = painter.pen();
  const QBrush key_brush = painter.brush();
  // The loop needs no count: pitches rise with the index, so it ends at the first white key above
  // the highest pitch.
  for (int i = 0;; ++i) {
    const int pitch = WhiteKey2PitchValue(i);
    if (pitch > roll::kHighestPitch) break;
    const QRectF key = WhiteKeyRect(i, total_height, white_key_height);
    painter.setPen(key_pen);
    painter.setBrush(key_brush);
    painter.drawRect(key);
    if (!IsHoverPitch(pitch)) continue;
    painter.setBrush(hover_color());
    painter.drawRect(key);
    if (!named) continue;
    painter.setPen(Qt::black);
    painter.drawText(key.adjusted(0, 0, -kLabelInset, -kLabelInset),
                     Qt::AlignRight | Qt::AlignBottom, GetKeySign(pitch));
  }
}

void PianoRollWidget::DrawBlackKeys(QPainter& painter,
                                    const std::function<QString(int pitch)>& label,
                                    const QColor& label_pen, int right_inset) const {
  const double r = RowHeight();
  for (int pitch = 0; pitch < roll::kPitchCount; ++pitch) {
    if (!IsBlackKey(pitch)) continue;
    // A black key fills exactly its own pitch row, unlike the white keys, which are spread evenly
    // over the octave.
    const QRectF key(0, roll::RowTop(pitch, r), kBlackKeyWidth, r);
    painter.setPen(Qt::black);
    painter.setBrush(QColor(colours::kKeyLine));
    if (IsHoverPitch(pitch)) {
      painter.setPen(QColor(colours::kKeyLine));
      painter.setBrush(hover_color());
    }
    painter.drawRect(key);
    const QString text = label(pitch);
    // An empty label leaves the key blank; the pen is reset at the start of the next key anyway.
    if (text.isEmpty()) continue;
    painter.setPen(label_pen);
    painter.drawText(key.adjusted(0, 0, -right_inset, 0), kBlackKeyLabel, text);
  }
}

void PianoRollWidget::DrawInternational(QPainter& painter, int total_height,
                                        double white_key_height) const {
  const double r = RowHeight();
  DrawWhiteKeys(painter, total_height, white_key_height, true);
  painter.setPen(Qt::black);
  painter.setOpacity(1);
  // Names every C. The box ends at x 78, which is the white key's width of 82 less the label inset
  // of 4, the same right edge DrawWhiteKeys uses for a highlighted key's name.
  for (int pitch = 0; pitch < roll::kPitchCount; pitch += kOctave) {
    painter.drawText(
        QRectF(0, (roll::kHighestPitch - 1 - pitch) * r, kOctaveLabelWidth, 2 * r - kLabelInset),
        Qt::AlignRight | Qt::AlignBottom, GetKeySign(pitch));
  }
  DrawBlackKeys(
      painter, [this](int pitch) { return IsHoverPitch(pitch) ? GetKeySign(pitch) : QString(); },
      Qt::black, kLabelInset);
}

void PianoRollWidget::DrawSimpleNumbered(QPainter& painter, int total_height,
                                         double white_key_height) const {
  const double r = RowHeight();
  QFont font = painter.font();
  font.setPointSize(kNumberFontPoints);
  painter.setFont(font);
  // Looked up once per repaint and shared by all keys, so a key change at the playhead shows at
  // the next repaint.
  const QString key = KeyAtPlayhead();
  const int key_index = GetKeyIndex(key);
  DrawWhiteKeys(painter, total_height, white_key_height, false);
  painter.setPen(Qt::black);
  for (int i = 0;; ++i) {
    const int pitch = WhiteKey2PitchValue(i);
    if (pitch > roll::kHighestPitch) break;
    const int number = GetDrawNumber(pitch, key_index, key);
    // White keys outside the scale stay blank. In D major (index 2), F is 5 - 2 = 3 semitones
    // above the tonic, which is no major degree.
    if (number == -1) continue;
    painter.drawText(
        WhiteKeyRect(i, total_height, white_key_height).adjusted(0, 0, -kNumberInset, 0),
        kBlackKeyLabel, QString::number(number));
  }
  // The C names are centred in the left part, as wide as a black key, leaving the right side to
  // the numbers. Black keys drawn afterwards don't cover them, since a C row has none.
  for (int pitch = 0; pitch < roll::kPitchCount; pitch += kOctave) {
    painter.drawText(QRectF(0, roll::RowTop(pitch, r), kBlackKeyWidth, r), Qt::AlignCenter,
                     GetKeySign(pitch));
  }
  DrawBlackKeys(
      painter,
      [&](int pitch) {
        const int number = GetDrawNumber(pitch, key_index, key);
        return number == -1 ? QString() : QString::number(number);
      },
      Qt::white, kNumberInset);
}

}  // namespace cantiva
