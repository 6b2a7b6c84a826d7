/*
 * Follows a key of the on-screen keyboard through to the engine, with the keyboard hosted by the
 * guide widget on top of the roll page. The fixture opens a pattern, starts the guide, dismisses
 * its dialog and then picks up the keyboard. A recorder collects the engine calls, which the tests
 * compare as text.
 */
#include <gtest/gtest.h>

#include <QKeyEvent>
#include <QTest>
#include <string>
#include <vector>

#include "engine_call_recorder.h"
#include "roll_fixture.h"
#include "view/guide/function_update_dialog.h"
#include "view/guide/midi_record_guide_widget.h"
#include "view/piano/keys/keyboard_piano.h"

namespace cantiva::test {
namespace {

// The white key under the computer key "A" at the keyboard's first octave, and its pitch.
const QPoint kKeyA{128, 150};
// The middle word is the track; it is "none" because no take is running.
const std::vector<std::string> kOnePreviewNote = {"NoteOn none 55", "NoteOff none 55"};
constexpr QPoint kQuantizeButton{600, 500};
constexpr QPoint kRecordButton{300, 20};

// The MIDI lesson's on-screen keyboard over the roll, outside recording: what its keys make the
// engine sound.
class KeyboardSoundTest : public RollTest {
 protected:
  KeyboardSoundTest() {
    Open(track_, pattern_);
    // The page is passed as the Qt parent and so deletes the guide; the raw pointers need no
    // cleanup.
    guide_ = new MidiRecordGuideWidget(kQuantizeButton, kRecordButton, page_.get());
    guide_->resize(page_->size());
    guide_->StartGuide();
    guide_->findChild<FunctionUpdateDialog*>()->reject();
    // findChild() returns null when there is no such child, so the tests assert the pointer before
    // sending events to it.
    keyboard_ = guide_->findChild<KeyboardPiano*>();
  }

  void SendKey(QEvent::Type type, bool repeat) {
    QKeyEvent event(type, Qt::Key_A, Qt::NoModifier, QString(), repeat);
    QCoreApplication::sendEvent(keyboard_, &event);
  }

  EngineCallRecorder engine_;
  MidiRecordGuideWidget* guide_;
  KeyboardPiano* keyboard_;
};

TEST_F(KeyboardSoundTest, AClickedKeySoundsOneNoteOnThePreview) {
  ASSERT_NE(keyboard_, nullptr);
  QTest::mousePress(keyboard_, Qt::LeftButton, Qt::NoModifier, kKeyA);
  QTest::mouseRelease(keyboard_, Qt::LeftButton, Qt::NoModifier, kKeyA);
  EXPECT_EQ(engine_.KeyCalls(), kOnePreviewNote);
  // Sounding a key outside a take must not write into the open pattern.
  EXPECT_TRUE(pattern_->notes().isEmpty());
}

TEST_F(KeyboardSoundTest, AHeldComputerKeySoundsOneNoteThroughItsRepeats) {
  ASSERT_NE(keyboard_, nullptr);
  SendKey(QEvent::KeyPress, false);
  // Each repeat is a flagged release and press, and none of them may retrigger or cut the note.
  for (int repeat = 0; repeat < 3; ++repeat) {
    SendKey(QEvent::KeyRelease, true);
    SendKey(QEvent::KeyPress, true);
  }
  SendKey(QEvent::KeyRelease, false);
  EXPECT_EQ(engine_.KeyCalls(), kOnePreviewNote);
}

}  // namespace
}  // namespace cantiva::test
