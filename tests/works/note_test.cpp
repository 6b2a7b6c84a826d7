/*
 * Checks a single note and its vibrato: the defaults, how user settings win over computed ones,
 * which lyrics make a bend or an empty note, and what a copy shares with its original. Many tests
 * run a small table of inputs through the setters and read the derived value back. Two rules run
 * through them: a clone keeps the note's id but gets its own vibrato, and copying a vibrato from
 * null changes nothing.
 */
#include "works/bean/note/note.h"

#include <gtest/gtest.h>

#include <functional>

#include "log_capture.h"

namespace cantiva {
namespace {

using RapPair = std::pair<float, float>;

// The -1 values stand for "not set". The vibrato object exists from the start and is merely
// without a span, so it can be used without a null check.
TEST(NoteTest, NewNoteHasItsDefaults) {
  Note note(10, 480, 60);
  EXPECT_EQ(note.lyric(), QStringLiteral("啦"));
  EXPECT_EQ(note.pronouncing(), QStringLiteral("la"));
  EXPECT_EQ(note.invalid_type(), Note::kNotExamined);
  EXPECT_FALSE(note.is_valid());
  EXPECT_EQ(note.tone(), 1);
  EXPECT_EQ(note.left_pitch(), -1.0f);
  EXPECT_EQ(note.right_pitch(), -1.0f);
  EXPECT_EQ(note.rap_ctrl_info(), RapPair(-1.0f, -1.0f));
  EXPECT_EQ(note.rap_pitch(), -1);
  ASSERT_NE(note.vibrato(), nullptr);
  EXPECT_FALSE(note.HasVibrato());
}

TEST(NoteTest, IdentitiesNeverRepeat) {
  auto first = std::make_shared<Note>(0, 1, 60);
  const int64_t first_id = first->id();
  // The first note is freed before the second is made, so the second may get the same address. An
  // id derived from the address could then repeat.
  first.reset();
  Note second(0, 1, 60);
  EXPECT_NE(second.id(), first_id);
  EXPECT_GT(second.id(), 0);
}

// A user length counts only when it is above zero. With a server length of 7, user values 0 and -3
// both give 7, while 5 gives 5.
TEST(NoteTest, ActualConsonantLengthPrefersAPositiveUserValue) {
  struct Case {
    int user;
    int expected;
  };
  for (const Case& c : {Case{0, 7}, Case{-3, 7}, Case{5, 5}}) {
    Note note(0, 480, 60);
    note.set_server_consonant_len(7);
    note.set_user_consonant_len(c.user);
    EXPECT_EQ(note.actual_consonant_len(), c.expected) << c.user;
    EXPECT_EQ(note.UserSetConsonant(), c.user > 0);
  }
}

// Unlike the consonant length, a negative user value is a real setting here: -3 wins over the
// computed 9, and just 0 means that the user set nothing.
TEST(NoteTest, ActualBreathLengthPrefersAnyNonZeroUserValue) {
  struct Case {
    int user;
    int expected;
  };
  for (const Case& c : {Case{-3, -3}, Case{0, 9}, Case{4, 4}}) {
    Note note(0, 480, 60);
    note.set_ai_sp_len(9);
    note.set_user_sp_len(c.user);
    EXPECT_EQ(note.actual_sp_len(), c.expected) << c.user;
  }
}

// The pair is reset even when the length set is the one the note already has, so the setter must
// not return early on an equal value. Code that sets both has to set the length first.
TEST(NoteTest, SettingUserConsonantResetsTheRapPair) {
  Note note(0, 480, 60);
  note.set_user_consonant_len(5);
  note.set_rap_ctrl_info({3.0f, 4.0f});
  note.set_user_consonant_len(5);
  EXPECT_EQ(note.rap_ctrl_info(), RapPair(-1.0f, -1.0f));
}

// A bend note has "-" at the start of its lyric or its pronunciation; "a-" does not count. A note
// is empty only when both texts are, so a missing lyric with pronunciation "a" is not empty.
TEST(NoteTest, BendAndEmptyNotes) {
  struct Case {
    QString lyric;
    QString pronouncing;
    bool bend;
    bool empty;
  };
  const Case cases[] = {
      {"-", "la", true, false},  {"啦", "-la", true, false}, {"-啊", "a", true, false},
      {"a-", "a", false, false}, {"", "", false, true},      {"", "a", false, false},
      {"啊", "", false, false},
  };
  for (const Case& c : cases) {
    Note note(0, 480, 60);
    note.set_lyric(c.lyric);
    note.set_pronouncing(c.pronouncing);
    EXPECT_EQ(note.IsBendNote(), c.bend) << c.lyric.toStdString() << c.pronouncing.toStdString();
    EXPECT_EQ(note.IsEmptyNote(), c.empty) << c.lyric.toStdString();
  }
}

// A span whose start equals its end has no length and counts as no vibrato.
TEST(NoteTest, HasVibratoNeedsAnEndAfterTheStart) {
  Note note(0, 480, 60);
  note.vibrato()->set_start_percent(0.5f);
  note.vibrato()->set_end_percent(0.5f);
  EXPECT_FALSE(note.HasVibrato());
  note.vibrato()->set_start_percent(0.2f);
  note.vibrato()->set_end_percent(0.8f);
  EXPECT_TRUE(note.HasVibrato());
}

TEST(NoteTest, CopyVibratoTakesValuesAndKeepsItsOwnObject) {
  auto source = std::make_shared<Note>(0, 480, 60);
  source->vibrato()->SetParams(0.1f, 0.9f, 5, 1, 0, 0.2f, 1, 0.2f, 1);
  Note note(0, 480, 60);
  // Keeps the object from before the copy, to show that the values are taken over into it. Others
  // holding the pointer therefore see the new values.
  const auto own = note.vibrato();
  note.CopyVibrato(nullptr);
  EXPECT_EQ(note.vibrato()->end_percent(), 0.0f);
  note.CopyVibrato(source);
  EXPECT_EQ(note.vibrato(), own);
  EXPECT_EQ(note.vibrato()->end_percent(), 0.9f);
  EXPECT_EQ(note.vibrato()->freq(), 5.0f);
}

TEST(NoteTest, VibratoValueIsZeroOutsideTheSpan) {
  Note note(100, 1000, 60);
  // The span runs from 20% to 80% of 1000 ticks, and the note starts at 100, so it covers ticks
  // 300 to 900. Ticks 250 and 950 lie inside the note but outside the span.
  note.vibrato()->SetParams(0.2f, 0.8f, 4, 1, 0, 0.1f, 1, 0.1f, 1);
  EXPECT_EQ(note.VibratoValue(250), 0.0f);
  EXPECT_EQ(note.VibratoValue(950), 0.0f);
  // In the middle of the span the depth is full, so the value swings around the pitch.
  const float middle = note.VibratoValue(600);
  EXPECT_NEAR(middle, 60.0f, 1.0f);
  EXPECT_NE(middle, 0.0f);
}

// Runs the same checks on both ways to clone. The id stays the same because a clone stands for the
// same note, while the vibrato is a new object, so changing the copy's depth to 3 leaves the
// original at 1.5.
TEST(NoteTest, CloneIsDeepAndKeepsTheIdentity) {
  struct Way {
    const char* name;
    std::function<std::shared_ptr<Note>(const Note&)> clone;
  };
  const Way ways[] = {
      {"alone", [](const Note& note) { return note.Clone(); }},
      // The pools go before the copy does: the copy keeps its blocks alive.
      {"in blocks",
       [](const Note& note) {
         SharedBlockPool<Note> notes(2);
         SharedBlockPool<Vibrato> vibratos(2);
         return note.Clone(notes, vibratos);
       }},
  };
  for (const Way& way : ways) {
    auto note = std::make_shared<Note>(1, 2, 62);
    note->set_lyric("好");
    note->vibrato()->set_amp(1.5f);
    note->set_rap_ctrl_info({1.0f, 2.0f});
    const auto copy = way.clone(*note);
    EXPECT_EQ(copy->id(), note->id()) << way.name;
    EXPECT_EQ(copy->lyric(), QStringLiteral("好")) << way.name;
    EXPECT_EQ(copy->rap_ctrl_info(), RapPair(1.0f, 2.0f)) << way.name;
    EXPECT_EQ(copy->vibrato()->amp(), 1.5f) << way.name;
    EXPECT_NE(copy->vibrato(), note->vibrato()) << way.name;
    copy->vibrato()->set_amp(3.0f);
    EXPECT_EQ(note->vibrato()->amp(), 1.5f) << way.name;
    // With the original gone, the copy has to live on storage that does not depend on it.
    note.reset();
    EXPECT_EQ(copy->vibrato()->amp(), 3.0f) << way.name;
  }
}

TEST(VibratoTest, ConstructorsAndCopy) {
  // Nine different numbers in parameter order, so each getter shows whether its value landed in
  // the right field: phase is the fifth, attack volume the seventh and release volume the ninth.
  auto source = std::make_shared<Vibrato>(1, 2, 3, 4, 5, 6, 7, 8, 9);
  EXPECT_EQ(source->release_vol(), 9.0f);
  EXPECT_EQ(source->phase(), 5.0f);
  // A null source gives a vibrato with all zeros instead of a crash, while Copy from null further
  // down keeps the values already there.
  Vibrato from_null(std::shared_ptr<Vibrato>{});
  EXPECT_EQ(from_null.start_percent(), 0.0f);
  EXPECT_EQ(from_null.release_vol(), 0.0f);
  Vibrato copy(source);
  EXPECT_EQ(copy.attack_vol(), 7.0f);
  copy.Copy(nullptr);
  EXPECT_EQ(copy.attack_vol(), 7.0f);
}

TEST(VibratoTest, DumpNamesEveryValue) {
  Vibrato vibrato(0.25f, 0.75f, 3, 4, 5, 6, 7, 8, 9);
  test::LogCapture log;
  vibrato.Dump();
  EXPECT_TRUE(log.Contains(google::GLOG_INFO,
                           "Vibrato: start_percent_ 0.25, end_percent 0.75, freq_ 3, amp_ 4, "
                           "phase_ 5, attack_len_ 6, attack_vol_ 7, release_len_ 8, "
                           "release_vol_ 9"));
}

}  // namespace
}  // namespace cantiva
