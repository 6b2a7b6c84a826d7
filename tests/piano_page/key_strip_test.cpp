/*
 * Checks the strip of piano keys beside the roll: its labels, darkened rows, held MIDI keys and
 * hover. Painting is tested by rendering the strip into a recording device and reading back the
 * texts and shapes, so no pixels are compared. Naming is switched through the real context menu,
 * and the song's key is replaced through the work. Geometry is derived from the strip's height,
 * with one row for each of the 128 MIDI pitches.
 */
#include <QMenu>
#include <QScrollBar>
#include <QTest>
#include <QTimer>

#include "page_fixture.h"
#include "recording_paint_device.h"
#include "view/piano/roll/piano_roll_widget.h"
#include "view/piano/roll/piano_state.h"
#include "view/piano/roll/piano_widget.h"
#include "view/piano/roll/roll_units.h"
#include "works/bean/work_structure.h"

namespace cantiva::test {

namespace {

class KeyStripTest : public PageTest {
 protected:
  PianoRollWidget* strip() const { return page_->view()->piano_roll(); }
  double row() const { return strip()->height() / 128.0; }

  // Renders afresh on each call, so the result reflects the naming, key and hover set just before.
  QList<RecordingPaintDevice::Text> PaintedTexts() const {
    RecordingPaintDevice device(strip()->size());
    strip()->render(&device);
    return device.texts();
  }
  QList<RecordingPaintDevice::Shape> PaintedShapes() const {
    RecordingPaintDevice device(strip()->size());
    strip()->render(&device);
    return device.shapes();
  }
  // The number painted on a white key, empty when none.
  QString NumberOnWhiteKey(int pitch) const {
    // Seven white keys share the height of an octave's twelve rows, so a white key is 12/7 of a
    // row high. A row of 14 pixels gives 24.
    const double key = row() * 12 / 7;
    // Counts white keys up from the bottom. The search ends on a match, so pitch must be that of a
    // white key.
    int index = 0;
    while (PianoRollWidget::WhiteKey2PitchValue(index) != pitch) ++index;
    // With 14-pixel rows the strip is 1792 high and key 0 starts at 1792 - 24 = 1768.
    const double top = static_cast<int>(128 * row()) - (index + 1) * key;
    for (const auto& text : PaintedTexts()) {
      const bool digit = text.text.size() == 1 && text.text.at(0).isDigit();
      // Texts within the width of the black keys are skipped. The half-open vertical range gives a
      // text on a shared border to one key.
      if (digit && text.origin.x() > PianoRollWidget::kBlackKeyWidth && text.origin.y() > top &&
          text.origin.y() <= top + key) {
        return text.text;
      }
    }
    return QString();
  }
  // Right-clicks the strip and picks the menu entry with |text|.
  void ChooseNaming(const QString& text) {
    // Armed before the click, because a menu run modally would not let the click return until it
    // closed; the timer can still fire inside the menu's event loop.
    QTimer::singleShot(0, [text] {
      for (QWidget* widget : QApplication::topLevelWidgets()) {
        auto* menu = qobject_cast<QMenu*>(widget);
        if (menu == nullptr || !menu->isVisible()) continue;
        for (QAction* action : menu->actions()) {
          if (action->text() == text) action->trigger();
        }
        menu->close();
      }
    });
    QTest::mouseClick(strip(), Qt::RightButton, {}, QPoint(20, 200));
    QTest::qWait(20);
  }
  void SetKey(const QString& key) {
    // The old keys are cleared first, so the one added at the start is the sole key in force
    // wherever the playhead is.
    work().ClearTone();
    work().AddTone(0, key);
  }
};

TEST_F(KeyStripTest, NoteNamesLabelTheCKeysAndTheHoveredKey) {
  strip()->set_hover_pitch(62);
  QStringList texts;
  for (const auto& text : PaintedTexts()) texts.append(text.text);
  QStringList expected;
  // Pitches 0 to 127 contain eleven Cs, from C-1 at 0 to C9 at 120. The hovered 62 adds D4.
  for (int octave = -1; octave <= 9; ++octave) expected.append(QStringLiteral("C%1").arg(octave));
  expected.append(QStringLiteral("D4"));
  // Sorting both lists keeps the test independent of the painting order.
  texts.sort();
  expected.sort();
  EXPECT_EQ(texts, expected);
  EXPECT_EQ(PianoRollWidget::GetKeySign(60), "C4");
}

TEST_F(KeyStripTest, ScaleDegreesFollowTheKeyAtThePlayhead) {
  ChooseNaming(QStringLiteral("显示唱名"));
  ASSERT_FALSE(strip()->note_names());
  // A dash counts as C major, with tonic index 0.
  SetKey(QStringLiteral("-"));
  const struct {
    int pitch;
    const char* number;
  } c_major[] = {{60, "1"}, {62, "2"}, {64, "3"}, {65, "4"}, {67, "5"}, {69, "6"}, {71, "7"}};
  for (const auto& key : c_major) {
    SCOPED_TRACE(key.pitch);
    EXPECT_EQ(NumberOnWhiteKey(key.pitch), key.number);
  }
  for (int pitch : {61, 63, 66, 68, 70}) {
    // Pitches outside the scale have no degree, which is reported as -1.
    EXPECT_EQ(PianoRollWidget::GetDrawNumber(pitch, 0, QStringLiteral("-")), -1);
  }
  SetKey(QStringLiteral("A小调"));
  // Degrees count from the tonic A: 69 is A and gives 1, 60 is C and gives 3, 67 is G and gives 7.
  EXPECT_EQ(NumberOnWhiteKey(69), "1");
  EXPECT_EQ(NumberOnWhiteKey(60), "3");
  EXPECT_EQ(NumberOnWhiteKey(67), "7");
  ChooseNaming(QStringLiteral("显示音名"));
  EXPECT_TRUE(strip()->note_names());
}

TEST_F(KeyStripTest, KeyNamesMapToTheirTonics) {
  const struct {
    const char* key;
    // Semitones of the tonic above C, or -1 for a name that is not recognised.
    int index;
  } cases[] = {{"-", 0}, {"C大调", 0}, {"A小调", 9}, {"E♭大调", 3}, {"F♯小调", 6}, {"H大调", -1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.key);
    EXPECT_EQ(PianoRollWidget::GetKeyIndex(QString::fromUtf8(c.key)), c.index);
  }
  // 63 - 3 = 60 is a whole number of octaves, so this is degree 1. Below, 72 - 9 = 63 leaves 3
  // semitones, the minor third, so degree 3.
  EXPECT_EQ(PianoRollWidget::GetDrawNumber(63, 3, QStringLiteral("E♭大调")), 1);
  EXPECT_EQ(PianoRollWidget::GetDrawNumber(72, 9, QStringLiteral("A小调")), 3);
}

TEST_F(KeyStripTest, OnlyTheUnsingableRowsAreDarkened) {
  QList<QRectF> dark;
  for (const auto& shape : PaintedShapes()) {
    // The width test drops the black keys, which are narrower than the strip.
    if (shape.brush == QColor(Qt::black) && shape.bounds.width() >= PianoRollWidget::kWidth) {
      dark.append(shape.bounds);
    }
  }
  ASSERT_EQ(dark.size(), 2);
  EXPECT_DOUBLE_EQ(dark[0].top(), 0);
  // Higher pitches lie further up, so the first band covers pitches above 95 and the second those
  // below 24.
  EXPECT_NEAR(dark[0].bottom(), roll::RowTop(95, row()), 0.5);
  EXPECT_NEAR(dark[1].top(), roll::RowTop(24, row()) + row(), 0.5);
}

TEST_F(KeyStripTest, MidiKeysAreHeldOnceUntilReleased) {
  emit control_.MidiInput(64, true);
  // A repeated note-on must not enter the key twice, or a single release would leave it held.
  emit control_.MidiInput(64, true);
  emit control_.MidiInput(67, true);
  EXPECT_EQ(strip()->held_keys(), QList<int>({64, 67}));
  EXPECT_EQ(strip()->hover_pitch(), PianoRollWidget::kNoHover);
  // Held keys count as hovered for this query even though the mouse hover itself stays unset.
  EXPECT_TRUE(strip()->IsHoverPitch(64));
  emit control_.MidiInput(64, false);
  EXPECT_EQ(strip()->held_keys(), QList<int>({67}));
  // 67 was never released; the end of recording has to clear it, or it would stay lit.
  emit control_.MidiRecordStatus(AudioControl::MidiRecordStop);
  EXPECT_TRUE(strip()->held_keys().isEmpty());
}

TEST_F(KeyStripTest, ADragOverTheKeysHoversEachKey) {
  Open(track_, pattern_);
  const int x = 20;
  auto y_of = [this](int pitch) {
    return static_cast<int>(roll::RowTop(pitch, row()) + row() / 2) + strip()->y();
  };
  // Scrolls so that the rows being dragged over are in view.
  page_->view()->verticalScrollBar()->setValue(static_cast<int>(roll::RowTop(70, row())) -
                                               page_->view()->viewport()->height() / 2);
  QCoreApplication::processEvents();
  const QPoint first(x, y_of(60) - strip()->y());
  QTest::mousePress(strip(), Qt::LeftButton, {}, first);
  QList<int> hovered;
  for (int pitch : {61, 62, 63}) {
    // A move has no button that caused it, so the left button appears just in the set of held
    // buttons, which marks this as a drag.
    QMouseEvent move(QEvent::MouseMove, QPointF(x, y_of(pitch) - strip()->y()),
                     strip()->mapToGlobal(QPointF(x, y_of(pitch) - strip()->y())), Qt::NoButton,
                     Qt::LeftButton, {});
    QApplication::sendEvent(strip(), &move);
    // Read after each move, since the strip keeps the latest hover alone.
    hovered.append(strip()->hover_pitch());
  }
  QTest::mouseRelease(strip(), Qt::LeftButton, {}, first);
  EXPECT_EQ(hovered, QList<int>({61, 62, 63}));
}

}  // namespace

}  // namespace cantiva::test
