/*
 * Pins the defaults of the model classes and the ownership rules behind them. Lists are values
 * while tracks and note parts are shared pointers, so copying a model duplicates the one and
 * shares the other. The last tests cover destruction through the track base class and downcasts of
 * tracks that the library created.
 */
#include "brisk/cv_app_model.h"

#include <gtest/gtest.h>

#include "brisk/brisk_stream.h"
#include "qt_printers.h"
#include "sample_models.h"

using namespace Brisk;

TEST(CvAppModelTest, DefaultsAreThoseOfANewProject) {
  const CvAppModel model;
  EXPECT_TRUE(model.projectFilePath.isEmpty());
  EXPECT_TRUE(model.tempoList.isEmpty());
  EXPECT_TRUE(model.beatList.isEmpty());
  EXPECT_TRUE(model.trackList.isEmpty());
  EXPECT_EQ(model.quantize, 8);
  EXPECT_FALSE(model.isTriplet);
  EXPECT_TRUE(model.isNumerialKeyName);
  EXPECT_EQ(model.firstNumerialKeyNameAtIndex, 0);

  EXPECT_EQ(CvSongTempo().tempo, 120);
  const CvSongBeat beat;
  EXPECT_EQ(beat.barIndex, 0);
  EXPECT_EQ(beat.x, 0);
  EXPECT_EQ(beat.y, 0);
}

TEST(CvAppModelTest, NoteAndItsPartsStartAtTheirDefaults) {
  const CvNote note;
  EXPECT_EQ(note.startPos, 0);
  EXPECT_EQ(note.widthPos, 480);
  EXPECT_EQ(note.keyIndex, 60);
  EXPECT_EQ(note.headTag, 0);
  EXPECT_EQ(note.vibratoPercent, 0);
  EXPECT_TRUE(note.notePhoneInfo.isNull());
  EXPECT_TRUE(note.vibrato.isNull());
  EXPECT_TRUE(note.vibratoPercentInfo.isNull());

  EXPECT_EQ(CvVibratoPercentInfo().startPercent, 0);
  EXPECT_EQ(CvVibratoPercentInfo().endPercent, 100);
  EXPECT_EQ(CvNotePhoneInfo().headPhoneTimeInSec, 0);
  EXPECT_EQ(CvNotePhoneInfo().midPartOverTailPartRatio, 0);
  const CvVibratoStyle vibrato;
  EXPECT_FALSE(vibrato.isAntiPhase);
  EXPECT_TRUE(vibrato.ampLine.isNull());
  EXPECT_TRUE(vibrato.freqLine.isNull());
}

TEST(CvAppModelTest, TrackKindsHaveTheirOwnDefaults) {
  const CvSingingTrack singing;
  EXPECT_EQ(singing.type(), 0);
  // The volume default differs by kind, 0.7 here and 0.3 for an instrument track, so code that
  // creates tracks must not assume a common one.
  EXPECT_DOUBLE_EQ(singing.volume, 0.7);
  EXPECT_EQ(singing.reverbPreset, -1);
  EXPECT_TRUE(singing.editedPitchLine.isNull());
  const CvInstrumentTrack instrument;
  EXPECT_EQ(instrument.type(), 1);
  EXPECT_DOUBLE_EQ(instrument.volume, 0.3);
  EXPECT_DOUBLE_EQ(instrument.pan, 0);
}

TEST(CvAppModelTest, CopiesShareTracksButNotLists) {
  CvAppModel first = brisk_test::oneTrackModel();
  CvAppModel second = first;
  // The rename goes through the shared pointer and shows in both models, while the append below
  // detaches only the second list. Code that needs an independent track has to clone it.
  second.trackList.first()->name = QStringLiteral("changed");
  second.tempoList.append(CvSongTempo());
  EXPECT_EQ(first.trackList.first()->name, QStringLiteral("changed"));
  EXPECT_EQ(first.tempoList.size(), 1);
  EXPECT_EQ(second.tempoList.size(), 2);
}

TEST(CvAppModelTest, ReleasingThroughTheBaseRunsTheConcreteDestructor) {
  auto track = QSharedPointer<CvSingingTrack>::create();
  CvNote note;
  note.notePhoneInfo = QSharedPointer<CvNotePhoneInfo>::create();
  // A weak pointer watches the part without keeping it alive.
  const QWeakPointer<CvNotePhoneInfo> part = note.notePhoneInfo;
  track->noteList.append(note);
  // Drops the local reference; the copy inside the track's list is now the only owner.
  note = CvNote();

  QSharedPointer<CvITrack> base = track;
  track.reset();
  // The base pointer alone still holds the track, and with it the part.
  ASSERT_FALSE(part.isNull());
  base.reset();
  EXPECT_TRUE(part.isNull());
}

// The tracks the library makes are told apart here by a checked downcast, which needs the
// type information of the library itself.
TEST(CvAppModelTest, TracksMadeByTheLibraryDownCastInTheHost) {
  BriskStream stream(brisk_test::encode(brisk_test::richModel()));
  CvAppModel model;
  stream >> model;
  ASSERT_EQ(stream.status(), QDataStream::Ok);
  ASSERT_EQ(model.trackList.size(), 3);
  EXPECT_FALSE(qSharedPointerDynamicCast<CvSingingTrack>(model.trackList[0]).isNull());
  EXPECT_TRUE(qSharedPointerDynamicCast<CvInstrumentTrack>(model.trackList[0]).isNull());
  EXPECT_FALSE(qSharedPointerDynamicCast<CvInstrumentTrack>(model.trackList[1]).isNull());
  // Compares the exact dynamic type, where a cast would also accept a derived class.
  EXPECT_EQ(typeid(*model.trackList[2]), typeid(CvSingingTrack));
}
