#pragma once

#include <QList>
#include <QRect>

class QKeyEvent;

// The keys of the on-screen keyboard: where each one lies, which computer key plays it and
// which pitch it sounds at a given octave. The window itself only tracks what is held.
namespace cantiva::keyboard_keys {

inline constexpr int kWhiteKeyCount = 13;
inline constexpr int kBlackKeyCount = 9;
inline constexpr int kOctaveCount = 4;
inline constexpr int kLowestOctave = 1;
inline constexpr int kHighestOctave = 4;
inline constexpr int kStartOctave = 3;
inline constexpr int kSemitonesPerOctave = 12;
// Stands for "no key": what a drag onto an edge key reports.
inline constexpr int kNoPitch = -1;
inline constexpr int kNoKey = -1;

enum class KeyColour { kWhite, kBlack };

// A playable key: its colour and index among the keys of that colour.
struct KeyRef {
  KeyColour colour = KeyColour::kWhite;
  int index = kNoKey;
};

QList<QRect> WhiteKeyRects();
QList<QRect> BlackKeyRects();
QRect MinusButtonRect();
QRect PlusButtonRect();
QList<QRect> OctaveBarRects();
QList<QRect> OctaveZoneRects();

// Edge keys are shown dimmed and are neither clickable nor mapped to computer keys.
bool IsPlayable(KeyColour colour, int index);

// 12 × octave + the key's offset for a playable key; kNoPitch for any other index.
int PitchOf(KeyColour colour, int index, int octave);

// The playable key a computer key plays, when it plays one.
bool KeyOfEvent(const QKeyEvent& event, KeyRef* key);

// The note names shown on white keys 1, 4 and 11 at |octave|.
QList<QString> NoteNames(int octave);

}  // namespace cantiva::keyboard_keys
