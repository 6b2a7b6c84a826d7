/*
 * Drives a KeyboardPiano with synthetic key and mouse events and compares what it signals with
 * what a player would expect to hear. The fixture funnels NoteOn and NoteOff into one list, so a
 * test checks the order of the two signals along with the pitches. Events are delivered
 * synchronously, which lets a test read the list straight after sending input. Mouse tests use
 * fixed window coordinates and so depend on the 720 by 360 layout. The closing tests count
 * KeyboardHide signals instead, to separate the window closing itself from its owner hiding it.
 */
#include "view/piano/keys/keyboard_piano.h"

#include <gtest/gtest.h>

#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <functional>
#include <utility>
#include <vector>

namespace cantiva {
namespace {

// A note event as the keyboard reports it: true for NoteOn.
using Report = std::pair<bool, int>;

class KeyboardPianoTest : public ::testing::Test {
 protected:
  // Both signals append to the same vector, so a NoteOff that came before its NoteOn would show up
  // as a wrong sequence.
  KeyboardPianoTest() {
    QObject::connect(&keyboard_, &KeyboardPiano::NoteOn, [this](int pitch) {
      reports_.push_back({true, pitch});
    });
    QObject::connect(&keyboard_, &KeyboardPiano::NoteOff, [this](int pitch) {
      reports_.push_back({false, pitch});
    });
  }

  // Qt's key helpers cannot mark an event as an auto-repeat, so these events are built by hand.
  void Key(QEvent::Type type, int key, const QString& text = {}, bool repeat = false) {
    // The event can live on the stack because sendEvent() handles it before returning; postEvent()
    // would need a heap object that Qt then owns.
    QKeyEvent event(type, key, Qt::NoModifier, text, repeat);
    QCoreApplication::sendEvent(&keyboard_, &event);
  }
  void Press(int key, bool repeat = false) { Key(QEvent::KeyPress, key, {}, repeat); }
  void Release(int key) { Key(QEvent::KeyRelease, key); }

  KeyboardPiano keyboard_{nullptr};
  std::vector<Report> reports_;
};

// Centres of some keys in window coordinates.
const QPoint kWhiteA{60 + 46 + 22, 150};
// Lies on the black key that W plays, pitch 56, next to the white key of kWhiteA.
const QPoint kBlackW{152, 100};
// Lies on the white key at the left edge, which has no pitch: a drag to this point reports -1.
const QPoint kWhiteEdgeLeft{70, 150};
const QPoint kBelowKeys{400, 200};

TEST_F(KeyboardPianoTest, WindowIsFramelessWithItsTitle) {
  EXPECT_EQ(keyboard_.size(), QSize(720, 360));
  EXPECT_TRUE(keyboard_.windowFlags() & Qt::FramelessWindowHint);
  EXPECT_FALSE(keyboard_.isVisible());
  EXPECT_EQ(keyboard_.findChild<QLabel*>()->text(), QStringLiteral("屏幕键盘"));
}

// Indices run from the left edge key at 0. White keys 1 to 11 cover pitches 55 to 72 and black
// keys 1 to 7 cover 56 to 70; the indices just outside those ranges give -1.
TEST_F(KeyboardPianoTest, PitchesFollowTheKeyTableAndEdgeKeysHaveNone) {
  struct Case {
    bool white;
    int index;
    int pitch;
  };
  const std::vector<Case> cases = {{true, 1, 55},  {true, 4, 60},  {true, 11, 72},
                                   {true, 0, -1},  {true, 12, -1}, {false, 1, 56},
                                   {false, 7, 70}, {false, 0, -1}, {false, 8, -1}};
  for (const Case& c : cases) {
    const int pitch = c.white ? keyboard_.GetPitchFromWhiteKeyIndex(c.index)
                              : keyboard_.GetPitchFromBlackKeyIndex(c.index);
    EXPECT_EQ(pitch, c.pitch) << (c.white ? "white " : "black ") << c.index;
  }
}

TEST_F(KeyboardPianoTest, ComputerKeysPlayTheirPitches) {
  // Semicolon with colon, and apostrophe with double quote, are the plain and shifted characters
  // of one key on a US layout, so both members of a pair must give the same pitch.
  const std::vector<std::pair<int, int>> cases = {{Qt::Key_A, 55},          {Qt::Key_W, 56},
                                                  {Qt::Key_F, 60},          {Qt::Key_P, 70},
                                                  {Qt::Key_Semicolon, 71},  {Qt::Key_Colon, 71},
                                                  {Qt::Key_Apostrophe, 72}, {Qt::Key_QuoteDbl, 72}};
  for (const auto& [key, pitch] : cases) {
    // Cleared per case, so the comparison sees one press and one release.
    reports_.clear();
    Press(key);
    Release(key);
    EXPECT_EQ(reports_, (std::vector<Report>{{true, pitch}, {false, pitch}})) << key;
  }
  reports_.clear();
  // The key code is 0 here, so the full-width semicolon in the text is all that can identify the
  // key. No release is sent, hence the single NoteOn.
  Key(QEvent::KeyPress, 0, QStringLiteral("\uFF1B"));
  EXPECT_EQ(reports_, (std::vector<Report>{{true, 71}}));
}

TEST_F(KeyboardPianoTest, HeldKeyPlaysOnceThroughAutoRepeats) {
  Press(Qt::Key_A);
  for (int i = 0; i < 3; ++i) {
    // Qt reports a held key as release and press pairs flagged as auto-repeat. Three pairs plus
    // the real press and release make eight events, of which two may be reported.
    Key(QEvent::KeyRelease, Qt::Key_A, {}, true);
    Press(Qt::Key_A, true);
  }
  Release(Qt::Key_A);
  EXPECT_EQ(reports_, (std::vector<Report>{{true, 55}, {false, 55}}));
}

TEST_F(KeyboardPianoTest, OctaveKeysStayWithinRangeAndWaitForHeldNotes) {
  Press(Qt::Key_X);
  Release(Qt::Key_X);
  EXPECT_EQ(keyboard_.octave(), 4);
  keyboard_.grab();  // the names are rebuilt when the keys are drawn
  // One octave up adds 12 to each pitch: the first key with a pitch goes from 55 to 67, which is
  // G4, and the C keys at 60 and 72 become C5 and C6.
  EXPECT_EQ(keyboard_.note_names(), (std::array<QString, 3>{"G4", "C5", "C6"}));
  Press(Qt::Key_A);
  Release(Qt::Key_A);
  EXPECT_EQ(reports_, (std::vector<Report>{{true, 67}, {false, 67}}));

  // Octave 4 is the upper limit, so a further X changes nothing.
  Press(Qt::Key_X);
  Release(Qt::Key_X);
  EXPECT_EQ(keyboard_.octave(), 4);

  Press(Qt::Key_S);
  // S is still sounding, so Z is ignored and the release of S is handled in the same octave as its
  // press.
  Press(Qt::Key_Z);
  EXPECT_EQ(keyboard_.octave(), 4);
  Release(Qt::Key_Z);
  Release(Qt::Key_S);

  // Four steps down from 4 would reach 0; the value stops at 1.
  for (int i = 0; i < 4; ++i) {
    Press(Qt::Key_Z);
    Release(Qt::Key_Z);
  }
  EXPECT_EQ(keyboard_.octave(), 1);
}

TEST_F(KeyboardPianoTest, MouseDragSlidesFromKeyToKey) {
  QTest::mousePress(&keyboard_, Qt::LeftButton, Qt::NoModifier, kWhiteA);
  QTest::mouseMove(&keyboard_, kBlackW);
  // The release point is off the keys, yet NoteOff must still name 56, the key that was sounding.
  // Sliding ends the old note before starting the new one, so two notes never overlap in the list.
  QTest::mouseRelease(&keyboard_, Qt::LeftButton, Qt::NoModifier, kBelowKeys);
  EXPECT_EQ(reports_, (std::vector<Report>{{true, 55}, {false, 55}, {true, 56}, {false, 56}}));
}

TEST_F(KeyboardPianoTest, DragOntoAnEdgeKeyReportsNoPitch) {
  QTest::mousePress(&keyboard_, Qt::LeftButton, Qt::NoModifier, kWhiteA);
  QTest::mouseMove(&keyboard_, kWhiteEdgeLeft);
  QTest::mouseRelease(&keyboard_, Qt::LeftButton, Qt::NoModifier, kWhiteEdgeLeft);
  // Sliding onto the edge key still emits both signals with pitch -1, so whoever receives them has
  // to expect that value.
  EXPECT_EQ(reports_, (std::vector<Report>{{true, 55}, {false, 55}, {true, -1}, {false, -1}}));
}

TEST_F(KeyboardPianoTest, MouseAndComputerKeysDoNotPlayAtOnce) {
  // Whichever input starts first keeps the keyboard. D is held, so the click on the key for 55
  // leaves no report at all.
  Press(Qt::Key_D);
  QTest::mousePress(&keyboard_, Qt::LeftButton, Qt::NoModifier, kWhiteA);
  QTest::mouseRelease(&keyboard_, Qt::LeftButton, Qt::NoModifier, kWhiteA);
  Release(Qt::Key_D);
  EXPECT_EQ(reports_, (std::vector<Report>{{true, 59}, {false, 59}}));

  reports_.clear();
  QTest::mousePress(&keyboard_, Qt::LeftButton, Qt::NoModifier, kWhiteA);
  // The reverse case: the mouse holds 55, so pressing D is ignored.
  Press(Qt::Key_D);
  QTest::mouseRelease(&keyboard_, Qt::LeftButton, Qt::NoModifier, kWhiteA);
  EXPECT_EQ(reports_, (std::vector<Report>{{true, 55}, {false, 55}}));
}

TEST_F(KeyboardPianoTest, DragFromTheEmptyAreaMovesTheWindow) {
  keyboard_.move(100, 100);
  QTest::mousePress(&keyboard_, Qt::LeftButton, Qt::NoModifier, kBelowKeys);
  QTest::mouseMove(&keyboard_, kBelowKeys + QPoint(30, 20));
  // The window follows the pointer by the same offset: (100, 100) plus (30, 20) gives (130, 120).
  EXPECT_EQ(keyboard_.pos(), QPoint(130, 120));
  QTest::mouseRelease(&keyboard_, Qt::LeftButton, Qt::NoModifier, kBelowKeys + QPoint(30, 20));
  EXPECT_TRUE(reports_.empty());
}

TEST_F(KeyboardPianoTest, OctaveBarsAndButtonsPickTheOctave) {
  // The bars are spaced 82 pixels apart from x = 196. The first click lands at x = 226 and picks
  // octave 1; the third bar, at x = 390, picks octave 3.
  QTest::mouseClick(&keyboard_, Qt::LeftButton, Qt::NoModifier, QPoint(196 + 82 * 0 + 30, 302));
  EXPECT_EQ(keyboard_.octave(), 1);
  QTest::mouseClick(&keyboard_, Qt::LeftButton, Qt::NoModifier, QPoint(196 + 82 * 2 + 30, 295));
  EXPECT_EQ(keyboard_.octave(), 3);
  // A click here raises the octave by one, and the second click shows it stopping at 4; the click
  // at x = 180 lowers it.
  QTest::mouseClick(&keyboard_, Qt::LeftButton, Qt::NoModifier, QPoint(240, 240));
  EXPECT_EQ(keyboard_.octave(), 4);
  QTest::mouseClick(&keyboard_, Qt::LeftButton, Qt::NoModifier, QPoint(240, 240));
  EXPECT_EQ(keyboard_.octave(), 4);
  QTest::mouseClick(&keyboard_, Qt::LeftButton, Qt::NoModifier, QPoint(180, 240));
  EXPECT_EQ(keyboard_.octave(), 3);
}

TEST_F(KeyboardPianoTest, CloseHidesThenReports) {
  // The keyboard starts hidden, so without show() the visibility check below would pass even if
  // closing did nothing.
  keyboard_.show();
  QSignalSpy hidden(&keyboard_, &KeyboardPiano::KeyboardHide);
  keyboard_.CloseKeyboard();
  EXPECT_FALSE(keyboard_.isVisible());
  EXPECT_EQ(hidden.count(), 1);
}

// One way of closing the window. The name becomes part of the test's name, so it must be unique
// and made of letters, digits or underscores.
struct CloseWay {
  const char* name;
  std::function<void(KeyboardPiano&)> close;
};

// Takes the keyboard and its report list from the plain fixture, and adds GetParam() through the
// parameter interface.
class KeyboardPianoCloseTest : public KeyboardPianoTest,
                               public ::testing::WithParamInterface<CloseWay> {};

TEST_P(KeyboardPianoCloseTest, EveryWayTheWindowClosesItselfReportsOnce) {
  keyboard_.show();
  QSignalSpy hidden(&keyboard_, &KeyboardPiano::KeyboardHide);
  GetParam().close(keyboard_);
  EXPECT_FALSE(keyboard_.isVisible());
  EXPECT_EQ(hidden.count(), 1);
  // Closing what is already closed reports nothing more.
  GetParam().close(keyboard_);
  EXPECT_EQ(hidden.count(), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Ways, KeyboardPianoCloseTest,
    ::testing::Values(
        CloseWay{"CloseButton",
                 [](KeyboardPiano& keyboard) {
                   // The button is looked up by its object name, so renaming it in the widget
                   // breaks this case. click() runs the connected slots before it returns.
                   keyboard.findChild<QPushButton*>(QStringLiteral("keyboard_close"))->click();
                 }},
        CloseWay{"CloseSlot", [](KeyboardPiano& keyboard) { keyboard.CloseKeyboard(); }},
        CloseWay{"WindowSystemClose", [](KeyboardPiano& keyboard) { keyboard.close(); }},
        CloseWay{"Reject", [](KeyboardPiano& keyboard) { keyboard.reject(); }},
        CloseWay{"Accept", [](KeyboardPiano& keyboard) { keyboard.accept(); }}),
    [](const ::testing::TestParamInfo<CloseWay>& info) { return info.param.name; });

TEST_F(KeyboardPianoTest, TheOwnersHideAndEscapeReportNothing) {
  keyboard_.show();
  QSignalSpy hidden(&keyboard_, &KeyboardPiano::KeyboardHide);
  // Escape closes a plain QDialog through reject(), but here the window must stay open. Hiding by
  // the owner is silent too, so KeyboardHide tells the owner just about closings it did not ask
  // for.
  QTest::keyClick(&keyboard_, Qt::Key_Escape);
  EXPECT_TRUE(keyboard_.isVisible());
  keyboard_.hide();
  EXPECT_EQ(hidden.count(), 0);
}

}  // namespace
}  // namespace cantiva
