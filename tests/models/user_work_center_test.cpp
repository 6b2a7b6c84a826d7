/*
 * Drives one UserWorkCenter through opening, saving, deleting and cancelling works, then checks
 * the signals it sends and the state it keeps. OpenWork and SaveWork2File start a job whose
 * outcome arrives as a signal, so the fixture's OpenAndWait and SaveAndWait put spies in place
 * first and then run the event loop until an answer comes. A new work starts under a temporary id;
 * a save can swap that for a database row id while the Work object stays the same. Ids must
 * therefore be read again after a save, and the global thread pool and the database thread may
 * still be busy when a call returns.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>
#include <QSignalSpy>
#include <QThread>
#include <QThreadPool>
#include <algorithm>
#include <atomic>

#include "util/pinyin/pinyin.h"
#include "util/scoped_instance_override.h"
#include "work_center_fixture.h"
#include "works/bean/pattern/sing_pattern.h"
#include "works/bean/track/sing_track.h"
#include "works/project/project_limits.h"

namespace cantiva::test {
namespace {

using Center = UserWorkCenter;

// GoogleTest builds a new fixture for every test, so each one starts with its own center, no front
// work and the shortened 50 ms backup interval.
class UserWorkCenterTest : public WorkCenterFixture {};

TEST_F(UserWorkCenterTest, NewWorkHasTheDefaultSong) {
  // OpenAndWait also gives -1 when no success signal arrives in time, so a failed open stops the
  // test here instead of showing up as wrong defaults below.
  const int id = OpenAndWait(Center::New, -1, QString());
  ASSERT_NE(id, -1);
  const std::shared_ptr<const Work> work = center_->GetCurWork();
  ASSERT_TRUE(work);
  EXPECT_EQ(center_->GetFrontWorkId(), id);
  EXPECT_EQ(work->Id(), id);
  ASSERT_EQ(work->TempoSize(), 1);
  EXPECT_FLOAT_EQ(work->GetTempoByIndex(0)->tempo(), 120.0f);
  ASSERT_EQ(work->ToneSize(), 1);
  EXPECT_EQ(work->GetToneByIndex(0)->tone(), "-");
  ASSERT_EQ(work->BeatSize(), 1);
  EXPECT_EQ(work->GetBeatByIndex(0)->x(), 4);
  EXPECT_EQ(work->GetBeatByIndex(0)->y(), 4);
  EXPECT_EQ(work->duration(), 115200);
  EXPECT_EQ(work->loop_start(), 0);
  EXPECT_EQ(work->loop_end(), 7680);
  EXPECT_FLOAT_EQ(work->master().volume(), 1.0f);
  EXPECT_TRUE(work->project_file_path().isEmpty());
  ASSERT_EQ(work->TrackSize(), 1);
  // The cast yields null for a track of another kind, so the assertion after it checks the kind as
  // well as the presence of the track.
  const auto track = std::dynamic_pointer_cast<const SingTrack>(work->GetTrackByIndex(0));
  ASSERT_TRUE(track);
  EXPECT_EQ(track->singer_id(), "f532206c-47de-4103-9017-cbb91b3f9366");
  ASSERT_EQ(track->PatternCount(), 1);
  EXPECT_EQ(track->GetPattern(0)->real_pos(), 0);
  EXPECT_EQ(track->GetPattern(0)->real_dur(), 21120);
}

TEST_F(UserWorkCenterTest, UnknownOpenTypeOpensANewWork) {
  // The id 5 and the path must both be ignored: the result is a default one-track work under a
  // different id.
  const int id = OpenAndWait(static_cast<Center::WorkOpenType>(9), 5, "/nowhere.mela3");
  ASSERT_NE(id, -1);
  EXPECT_NE(id, 5);
  EXPECT_EQ(center_->GetCurWork()->TrackSize(), 1);
}

TEST_F(UserWorkCenterTest, OpeningAnotherWorkClosesTheFrontWork) {
  const int first = OpenAndWait(Center::New, -1, QString());
  const int second = OpenAndWait(Center::New, -1, QString());
  ASSERT_NE(second, -1);
  EXPECT_EQ(center_->GetFrontWorkId(), second);
  // A closed id gives an empty path, no unsaved state and no timer. The unsaved check has meaning
  // because a new work counts as unsaved while it is open.
  EXPECT_TRUE(center_->GetWorkFilePath(first).isEmpty());
  EXPECT_FALSE(center_->WorkIsUnSave(first));
  EXPECT_FALSE(center_->HasBackupTimer(first));
  EXPECT_TRUE(center_->HasBackupTimer(second));
}

TEST_F(UserWorkCenterTest, SavingANewWorkWritesFileRowAndBackupUnderRowId) {
  const int temp_id = OpenAndWait(Center::New, -1, QString());
  const std::shared_ptr<const Work> work = center_->GetCurWork();
  const QString path = dir_.filePath("song.mela3");
  // The spy has to exist before the save starts, since it records only what is emitted after its
  // construction.
  QSignalSpy inserted(hub_.get(), &ModelProvider::SnRepInsertWorkInfoSuccessByDb);
  ASSERT_TRUE(SaveAndWait(temp_id, path, false));
  EXPECT_TRUE(QFile::exists(path));
  EXPECT_EQ(work->project_file_path(), path);
  // The file's success signal can come before the database answers the insert. Until that answer
  // the front work still has temp_id, so reading row_id without this wait could pick up the old
  // id.
  ASSERT_TRUE(WaitFor([&] { return center_->GetFrontWorkId() != temp_id; }));
  const int row_id = center_->GetFrontWorkId();
  EXPECT_EQ(inserted.at(0).at(0).toInt(), row_id);
  // The work is renumbered in place, not reloaded, so pointers taken before the save still refer
  // to the front work and see its new id.
  EXPECT_EQ(center_->GetCurWork(), work);
  EXPECT_EQ(work->Id(), row_id);
  EXPECT_TRUE(center_->HasBackupTimer(row_id));
  ASSERT_TRUE(center_->GetWorkInfoById(row_id));
  EXPECT_EQ(center_->GetWorkInfoById(row_id)->GetPath(), path);
  // The next edits are backed up under the row id.
  center_->MarkFrontWorkEdited();
  EXPECT_TRUE(WaitFor([&] { return QFile::exists(BackupPath(row_id)); }));
  // Existence alone would also hold for a damaged file; parsing shows that the backup can be
  // opened.
  EXPECT_TRUE(Center::ParseWorkFile(BackupPath(row_id)));
}

TEST_F(UserWorkCenterTest, OpenWorksAreBackedUpEverySixteenSecondsUnlessShortened) {
  // Uses a center of its own because the fixture has already shortened the interval of center_.
  EXPECT_EQ(UserWorkCenter().backup_interval(), std::chrono::seconds(16));
}

TEST_F(UserWorkCenterTest, SaveAsKeepsTheWorkAndTheList) {
  const int id = OpenAndWait(Center::New, -1, QString());
  QSignalSpy saved(center_.get(), &Center::SnSaveWork2FileSuccessByWorkCenter);
  ASSERT_TRUE(SaveAndWait(id, dir_.filePath("copy.mela3"), true));
  EXPECT_TRUE(saved.at(0).at(0).toBool());
  EXPECT_TRUE(QFile::exists(dir_.filePath("copy.mela3")));
  // Writing a copy does not count as saving the work itself: it stays unsaved under its old id,
  // and the copy gets no record in the list.
  EXPECT_TRUE(center_->WorkIsUnSave(id));
  EXPECT_TRUE(center_->work_infos().isEmpty());
}

TEST_F(UserWorkCenterTest, SaveWithoutPathOrWorkFails) {
  const int id = OpenAndWait(Center::New, -1, QString());
  // First an open work with an empty path, then an id that is not open with a usable path. Both
  // must end in the same text.
  for (const auto& [target_id, path] :
       {std::pair{id, QString()}, std::pair{id + 1, QString("x")}}) {
    QSignalSpy failed(center_.get(), &Center::SnSaveWork2FileFailByWorkCenter);
    // SaveAndWait is false on a timeout too, so the spy's count of exactly one is what proves that
    // the failure was reported.
    EXPECT_FALSE(SaveAndWait(target_id, path, false));
    ASSERT_EQ(failed.size(), 1);
    EXPECT_EQ(failed.at(0).at(1).toString(), "工程不存在或保存路径为空~");
  }
}

// Saving over a file that already has a record must reuse that record's row id, with no second
// row. The timer has to move along with the id, or edits would go on being backed up under the id
// that was given up.
TEST_F(UserWorkCenterTest, SavingOntoAListedWorkTakesItsIdAndKeepsTheBackupTimer) {
  const QString listed = WriteProject("listed.mela3");
  const int listed_id = OpenAndWait(Center::Path, -1, listed);
  ASSERT_NE(listed_id, -1);
  const int new_id = OpenAndWait(Center::New, -1, QString());
  const std::shared_ptr<const Work> work = center_->GetCurWork();
  ASSERT_TRUE(SaveAndWait(new_id, listed, false));
  // No wait is needed here, unlike after a first save to a new path: the record is known in
  // memory, so the id has changed by the time the success signal is seen.
  EXPECT_EQ(center_->GetFrontWorkId(), listed_id);
  EXPECT_EQ(work->Id(), listed_id);
  EXPECT_EQ(center_->GetCurWork(), work);
  EXPECT_TRUE(center_->HasBackupTimer(listed_id));
  EXPECT_FALSE(center_->HasBackupTimer(new_id));
  // A backup left from the time the listed work was in front would satisfy the wait below. With it
  // removed, the file can only come from the timer after the edit.
  QFile::remove(BackupPath(listed_id));
  center_->MarkFrontWorkEdited();
  EXPECT_TRUE(WaitFor([&] { return QFile::exists(BackupPath(listed_id)); }));
}

TEST_F(UserWorkCenterTest, FailedInsertLeavesNoRecordWithoutIdAndKeepsTheFrontWork) {
  const QString path = WriteProject("taken.mela3");
  ASSERT_NE(OpenAndWait(Center::Path, -1, path), -1);
  const int id = OpenAndWait(Center::New, -1, QString());
  // Forget the list in memory so the save inserts the same path again, which the
  // database refuses.
  center_->SlLoadUserWorkInfosSuccess({});
  QSignalSpy failed(center_.get(), &Center::SnOpenWorkFailByWorkCenter);
  // Writing the file succeeds, so this is true although the insert is refused. The refusal comes
  // later and through the open-failure signal, hence the separate wait.
  ASSERT_TRUE(SaveAndWait(id, path, false));
  ASSERT_TRUE(WaitFor([&] { return !failed.isEmpty(); }));
  EXPECT_EQ(failed.at(0).at(1).toString(), "保存工程失败");
  // A record has the id -1 until the database assigns one, so a failed insert must take its record
  // out again.
  EXPECT_FALSE(center_->GetWorkInfoById(-1));
  EXPECT_EQ(center_->GetFrontWorkId(), id);
  ASSERT_TRUE(center_->GetCurWork());
  // A leftover record for this path could hand its -1 to the front work, just as saving onto a
  // listed path hands over the listed id. Saving a second time would expose that.
  ASSERT_TRUE(SaveAndWait(id, path, false));
  EXPECT_EQ(center_->GetFrontWorkId(), id);
  EXPECT_TRUE(center_->GetCurWork());
}

TEST_F(UserWorkCenterTest, OpeningTheFrontWorkAgainDoesNotReadTheFile) {
  const QString path = WriteProject("again.mela3");
  const int id = OpenAndWait(Center::Path, -1, path);
  ASSERT_NE(id, -1);
  const std::shared_ptr<const Work> work = center_->GetCurWork();
  // With the file gone, any attempt to read it would fail, so a success can only come from the
  // work in memory.
  QFile::remove(path);
  QSignalSpy opened(center_.get(), &Center::SnOpenWorkSuccessByWorkCenter);
  center_->OpenWork(Center::Existed, id, path);
  ASSERT_TRUE(WaitFor([&] { return !opened.isEmpty(); }));
  EXPECT_TRUE(opened.at(0).at(2).toBool());
  // The same object must remain in front; a reloaded one would drop edits not yet saved.
  EXPECT_EQ(center_->GetCurWork(), work);
}

TEST_F(UserWorkCenterTest, OpeningAListedPathOpensThatRecord) {
  const QString path = WriteProject("listed.mela3");
  const int id = OpenAndWait(Center::Path, -1, path);
  // Puts another work in front, so the next open has to find the record by its path and cannot
  // succeed merely because the work is still open.
  OpenAndWait(Center::New, -1, QString());
  EXPECT_EQ(OpenAndWait(Center::Path, -1, path), id);
  EXPECT_EQ(center_->work_infos().size(), 1);
}

TEST_F(UserWorkCenterTest, OpenFailuresReportTheirTexts) {
  const QString broken = dir_.filePath("broken.mela3");
  {
    QFile file(broken);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("\xff\xff\xff not a project");
  }
  const QString too_fast = dir_.filePath("too_fast.mela3");
  auto fast_work = Center::CreateEmptyWork();
  fast_work->ModifyTempo(0, 999.0f);
  // The writer accepts the tempo of 999 and the reader refuses it, which is how a file with an
  // invalid value can be made here.
  ASSERT_TRUE(ProjectFileManager().WriteWorkFile(fast_work, too_fast));
  const QString crowded = dir_.filePath("crowded.mela3");
  auto crowded_work = Center::CreateEmptyWork();
  // The empty work already has one track, so adding kMaxSongTracks more gives one above the limit,
  // the smallest count that must be refused.
  for (int i = 0; i < kMaxSongTracks; ++i) crowded_work->AddTrack(std::make_shared<SingTrack>());
  ASSERT_TRUE(ProjectFileManager().WriteWorkFile(crowded_work, crowded));
  const struct {
    Center::WorkOpenType type;
    int id;
    QString path;
    QString tips;
  } cases[] = {
      {Center::Path, -1, "/no/such.mela3", "工程不存在：/no/such.mela3"},
      {Center::Existed, 77, "/no/such.mela3", "打开工程失败，请重试：/no/such.mela3"},
      {Center::Template, -1, "/no/such.mela3",
       "打开模版工程失败，请重试：/no/such.mela3（文件不存在）"},
      // The reader's reason reaches the user, not only the log.
      {Center::Path, -1, broken, "打开工程失败，请重试：" + broken + "（proto解析错误）"},
      {Center::Path, -1, too_fast, "打开工程失败，请重试：" + too_fast + "（BPM不符合规范）"},
      // A count over its limit is named.
      {Center::Path, -1, crowded,
       "打开工程失败，请重试：" + crowded + "（轨道数量超过上限（" +
           QString::number(kMaxSongTracks) + "））"},
  };
  for (const auto& c : cases) {
    // Atomic because the slot would write it from a pool thread if the signal were emitted there,
    // while this thread reads it.
    std::atomic<QThread*> emitted_on = nullptr;
    // A lambda connected without a context object runs directly in the emitting thread, so
    // currentThread() inside it names the emitter. The signal must come from this thread even when
    // the file was read on the pool.
    const auto noted = QObject::connect(center_.get(), &Center::SnOpenWorkFailByWorkCenter,
                                        [&] { emitted_on = QThread::currentThread(); });
    QSignalSpy failed(center_.get(), &Center::SnOpenWorkFailByWorkCenter);
    center_->OpenWork(c.type, c.id, c.path);
    ASSERT_TRUE(WaitFor([&] { return !failed.isEmpty(); }));
    EXPECT_EQ(failed.at(0).at(1).toString(), c.tips);
    EXPECT_EQ(emitted_on.load(), QThread::currentThread()) << c.tips.toStdString();
    // The lambda refers to emitted_on, which ends with this round of the loop; a connection left
    // in place would write to a dead variable in the next round.
    QObject::disconnect(noted);
  }
  EXPECT_EQ(center_->GetFrontWorkId(), -1);
}

// Opening reads on the pool and answers later on this thread, so the user may give up while a
// large file is read: then no route of opening answers, and the front work stays.
TEST_F(UserWorkCenterTest, ACancelledOpenEndsWithoutAWordAndLeavesTheFrontWork) {
  const QString listed = WriteProject("listed.mela3");
  const int listed_id = OpenAndWait(Center::Path, -1, listed);
  ASSERT_NE(listed_id, -1);
  const QString fresh = WriteProject("fresh.mela3");
  QSignalSpy opened(center_.get(), &Center::SnOpenWorkSuccessByWorkCenter);
  QSignalSpy failed(center_.get(), &Center::SnOpenWorkFailByWorkCenter);
  // Four routes are under way at once: a template, the work already in front, a missing file and a
  // path not yet in the list.
  center_->OpenWork(Center::Template, -1, fresh);
  center_->OpenWork(Center::Existed, listed_id, listed);
  center_->OpenWork(Center::Path, -1, "/no/such.mela3");
  center_->OpenWork(Center::Path, -1, fresh);
  // OpenWork must not answer before it returns, not even for the front work or a missing file, or
  // the cancel below would come too late.
  EXPECT_TRUE(opened.isEmpty());
  center_->CancelOpening();
  // The path new to the list gets its record from the database before it is read.
  ASSERT_TRUE(WaitFor([&] {
    const auto records = center_->work_infos();
    return std::any_of(records.begin(), records.end(), [&](const auto& record) {
      return record->GetPath() == fresh && record->GetId() != -1;
    });
  }));
  // The order matters: first the pool finishes its reads, then the event loop delivers the results
  // they posted. Only after both do empty spies show that nothing was answered.
  QThreadPool::globalInstance()->waitForDone();
  QCoreApplication::processEvents();
  EXPECT_TRUE(opened.isEmpty());
  EXPECT_TRUE(failed.isEmpty());
  EXPECT_EQ(center_->GetFrontWorkId(), listed_id);
  // An open started after the cancel is not affected.
  EXPECT_NE(OpenAndWait(Center::Template, -1, fresh), -1);
}

// A score's lyrics take their readings from the lyric tables, which opening loads first.
TEST_F(UserWorkCenterTest, OpeningAScoreLoadsTheLyricTablesFirst) {
  PinyinTables unloaded;
  // Puts unloaded tables in place of the shared ones, which an earlier test may have loaded.
  // Declared after them, so the override ends before the tables are destroyed.
  const ScopedInstanceOverride<PinyinTables> scoped(&unloaded);
  const QString path = dir_.filePath("score.json");
  QFile score(path);
  ASSERT_TRUE(score.open(QIODevice::WriteOnly));
  score.write(R"({"utterances": [[{"position": 0, "duration": 4, "pitch": "C4",
                                   "text": "长"}]]})");
  // Closing flushes the buffered text to disk; the center opens the file by its path and could
  // otherwise find it empty.
  score.close();
  ASSERT_NE(OpenAndWait(Center::Path, -1, path), -1);
  EXPECT_TRUE(unloaded.ready());
  const auto pattern =
      std::static_pointer_cast<const SingPattern>(center_->GetCurWork()->GetAllSingPattern().at(0));
  // This character can be read "chang" or "zhang", so the check also covers the choice of reading.
  EXPECT_EQ(pattern->GetNote(0)->pronouncing(), "chang");
}

TEST_F(UserWorkCenterTest, TemplateOpensUnsavedAndNeverAddsARow) {
  const QString path = WriteProject("template.mela3");
  const int id = OpenAndWait(Center::Template, -1, path);
  ASSERT_NE(id, -1);
  // The work counts as unsaved although it was read from an existing file, so that file is not
  // taken as its save target.
  EXPECT_TRUE(center_->WorkIsUnSave(id));
  EXPECT_TRUE(center_->work_infos().isEmpty());
}

TEST_F(UserWorkCenterTest, DeleteSendsEveryIdAndLoadAnswersFromMemory) {
  const QString path = WriteProject("one.mela3");
  const int id = OpenAndWait(Center::Path, -1, path);
  QSignalSpy deleted(hub_.get(), &ModelProvider::SnReqDeleteUserWorkInfoListByDB);
  // 999 has no record in memory but must still reach the database request. The request and the
  // removal from the list both happen within the call, so no wait follows.
  center_->DelWorkInfosByIds({id, 999});
  ASSERT_EQ(deleted.size(), 1);
  EXPECT_EQ(deleted.at(0).at(0).value<QList<int>>(), QList<int>({id, 999}));
  EXPECT_TRUE(center_->work_infos().isEmpty());

  // One record makes the list non-empty, which lets the load below answer at once without asking
  // the database.
  center_->SlLoadUserWorkInfosSuccess({std::make_shared<UserWorkInfo>()});
  QSignalSpy asked(hub_.get(), &ModelProvider::SnReqGetUserWorkInfoListByDB);
  QSignalSpy answered(center_.get(), &Center::SnLoadUserWorkInfosSuccessByWorkCenter);
  center_->LoadUserWorkInfos(true);
  EXPECT_TRUE(asked.isEmpty());
  EXPECT_EQ(answered.size(), 1);
}

}  // namespace
}  // namespace cantiva::test
