/*
 * Runs DatabaseProvider on the test's own thread against a database file in a temporary folder,
 * and checks both the stored rows and the replies. Open does the start-up that the provider's
 * thread would do, then the tests call its slots directly. Replies come as signals of the hub,
 * which the spies have caught by the time a slot returns. StoredSingers goes round the provider
 * and asks the table itself.
 */
#include "models/database/database_provider.h"

#include <gtest/gtest.h>

#include <QProcess>
#include <QSignalSpy>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStandardPaths>
#include <optional>

#include "hub_fixture.h"
#include "log_capture.h"
#include "models/local/local_provider.h"

namespace cantiva::test {
namespace {

using Records = QList<std::shared_ptr<UserWorkInfo>>;

// The record has no id yet; inserting it writes the new id into this same shared object.
std::shared_ptr<UserWorkInfo> Record(const QString& path, const QDateTime& time,
                                     const QStringList& singers = {}) {
  auto record = std::make_shared<UserWorkInfo>();
  record->SetPath(path);
  record->SetDuration(12);
  record->SetOperateTime(time);
  record->setSingers(singers);
  return record;
}

class DatabaseProviderTest : public HubFixture {
 protected:
  QString db_path() const { return dir_.filePath("cantiva_local.db"); }

  // A provider run on this thread, as its own thread would run it.
  std::unique_ptr<DatabaseProvider> Open(QList<LegacyRecentProject> recent = {}) {
    // The callback holds its own copy of the list, so it does not depend on the argument of Open,
    // which ends with the call.
    auto provider = std::make_unique<DatabaseProvider>(db_path(), [recent] { return recent; });
    // Must come before any other slot, since it prepares the table and takes over the recent
    // projects.
    provider->SlThreadInit();
    return provider;
  }

  Records Load(DatabaseProvider& provider) {
    // The slot emits on this thread, so no event loop is needed, but the spy has to exist before
    // the call.
    QSignalSpy spy(hub_.get(), &ModelProvider::SnRepGetUserWorksSuccessByDB);
    provider.SlLoadUserWorkInfoList();
    EXPECT_EQ(spy.size(), 1);
    // An empty list after a missing reply lets the test report the failure without reading past
    // the spy's end.
    return spy.isEmpty() ? Records() : spy.at(0).at(0).value<Records>();
  }

  // The singers column of the row with that path as stored: null, or its text.
  static std::optional<QString> StoredSingers(const QString& path) {
    // Uses the default connection, so a provider must have been opened first.
    QSqlQuery query(QSqlDatabase::database());
    query.prepare("SELECT singers FROM cv_work_info_tb WHERE path = :path");
    query.bindValue(":path", path);
    EXPECT_TRUE(query.exec() && query.next()) << path.toStdString();
    // Kept apart from empty text because toString would turn both into an empty string.
    if (query.value(0).isNull()) return std::nullopt;
    return query.value(0).toString();
  }

  // Whole seconds, so comparing a time after it was stored does not depend on fractions.
  const QDateTime base_ = QDateTime(QDate(2024, 5, 1), QTime(10, 0, 0));
};

TEST_F(DatabaseProviderTest, SchemaIsTheExactCreateStatement) {
  Open();
  const QString sqlite3 = QStandardPaths::findExecutable("sqlite3");
  if (sqlite3.isEmpty()) {
    QSqlQuery query(QSqlDatabase::database());
    ASSERT_TRUE(query.exec("SELECT sql FROM sqlite_master WHERE name = 'cv_work_info_tb'"));
    ASSERT_TRUE(query.next());
    EXPECT_EQ(query.value(0).toString(), DatabaseProvider::kCreateTableSql);
    return;
  }
  QProcess process;
  process.start(sqlite3, {db_path(), ".schema cv_work_info_tb"});
  ASSERT_TRUE(process.waitForFinished());
  EXPECT_EQ(QString::fromUtf8(process.readAllStandardOutput()).trimmed(),
            DatabaseProvider::kCreateTableSql);
}

TEST_F(DatabaseProviderTest, InsertLoadsBackNewestFirstWithSingers) {
  auto provider = Open();
  QSignalSpy inserted(hub_.get(), &ModelProvider::SnRepInsertWorkInfoSuccessByDb);
  // The empty name in the middle has to survive storage, and the apostrophe in the other path must
  // not break the SQL.
  auto older = Record("/w/old.mela3", base_, {"A", "", "B"});
  auto newer = Record("/w/it's new.mela3", base_.addSecs(60));
  provider->SlInsertWorkInfo(7, older);
  provider->SlInsertWorkInfo(8, newer);
  ASSERT_EQ(inserted.size(), 2);
  // The signal gives the new row id first and then the caller's tag, here 7.
  EXPECT_EQ(inserted.at(0).at(1).toInt(), 7);
  EXPECT_EQ(older->GetId(), inserted.at(0).at(0).toInt());

  const Records rows = Load(*provider);
  // The order goes by operate time: the record that is 60 seconds later comes first.
  ASSERT_EQ(rows.size(), 2);
  EXPECT_EQ(rows[0]->GetPath(), "/w/it's new.mela3");
  EXPECT_TRUE(rows[0]->getSingers().isEmpty());
  EXPECT_EQ(rows[1]->getSingers(), QStringList({"A", "", "B"}));
  EXPECT_EQ(rows[1]->GetOperateTime(), base_);
  EXPECT_EQ(rows[1]->GetDuration(), 12);
}

TEST_F(DatabaseProviderTest, WorksWithoutSingersStoreAnEmptyText) {
  // Migration looks up singers in the hub's local store, so that store has to be ready before
  // Open.
  hub_->InitLocalSave();
  // Rows reach the table by migration, insert and update; all three have to store the same thing
  // for no singers.
  auto provider = Open({{"/w/migrated.mela3", "2024-05-01T10:00:00", "1"}});
  auto inserted = Record("/w/inserted.mela3", base_);
  provider->SlInsertWorkInfo(1, inserted);
  auto updated = Record("/w/updated.mela3", base_, {"A"});
  provider->SlInsertWorkInfo(2, updated);
  // The row starts with a singer, so the update has to overwrite a real value.
  updated->setSingers({});
  provider->SlUpdateUserWorkInfo(updated);
  for (const QString path : {"/w/migrated.mela3", "/w/inserted.mela3", "/w/updated.mela3"}) {
    // A null column comes back as no value, which is not equal to the empty text expected here.
    EXPECT_EQ(StoredSingers(path), QString("")) << path.toStdString();
  }
}

TEST_F(DatabaseProviderTest, DuplicatePathFailsWithTheCallersTagAndNoId) {
  auto provider = Open();
  provider->SlInsertWorkInfo(1, Record("/w/a.mela3", base_));
  QSignalSpy failed(hub_.get(), &ModelProvider::SnRepInsertWorkInfoFailByDb);
  auto duplicate = Record("/w/a.mela3", base_);
  // Capturing starts after the first insert, so the messages checked below come from the failing
  // one.
  LogCapture log;
  provider->SlInsertWorkInfo(5, duplicate);
  ASSERT_EQ(failed.size(), 1);
  EXPECT_EQ(failed.at(0).at(0).toInt(), 5);
  // The record keeps -1, so a caller cannot take it for a stored row.
  EXPECT_EQ(duplicate->GetId(), -1);
  EXPECT_TRUE(log.QtContains(QtCriticalMsg, "[LOG_CAT_DATABASE][RecordDbError:"));
  EXPECT_TRUE(log.QtContains(QtCriticalMsg, "\nSQL执行语句：INSERT INTO cv_work_info_tb (path"));
}

TEST_F(DatabaseProviderTest, DeleteStatementAndDelete) {
  EXPECT_EQ(DatabaseProvider::DeleteStatement({3, 7}),
            "DELETE FROM cv_work_info_tb WHERE id in (3, 7);");
  auto provider = Open();
  // The table is new, so the eight rows get the ids 1 to 8, and deleting 3 and 7 leaves six.
  for (int i = 0; i < 8; ++i)
    provider->SlInsertWorkInfo(-1, Record(QString("/w/%1").arg(i), base_));
  provider->SlDeleteUserWorkInfoList({3, 7});
  // An empty list removes nothing.
  provider->SlDeleteUserWorkInfoList({});
  QList<int> ids;
  for (const auto& row : Load(*provider)) ids.append(row->GetId());
  // The rows share one operate time, so the order they load in says nothing; sorting makes the
  // comparison firm.
  std::sort(ids.begin(), ids.end());
  EXPECT_EQ(ids, QList<int>({1, 2, 4, 5, 6, 8}));
}

TEST_F(DatabaseProviderTest, UpdatesKeepApostrophesAndIgnoreEmptyInput) {
  auto provider = Open();
  auto record = Record("/w/a.mela3", base_, {"A"});
  provider->SlInsertWorkInfo(-1, record);
  provider->SlUpdateUserWorkInfoPath(record->GetId(), "/w/o'brien.mela3");
  // The slots for a single field treat an invalid time or an empty singer list as nothing to
  // change, so the old values are still there below. A full update differs: it does store an empty
  // list.
  provider->SlUpdateUserWorkInfoModifyTime(record->GetId(), QDateTime());
  provider->SlUpdateUserWorkInfoSingers(record->GetId(), {});
  Records rows = Load(*provider);
  ASSERT_EQ(rows.size(), 1);
  EXPECT_EQ(rows[0]->GetPath(), "/w/o'brien.mela3");
  EXPECT_EQ(rows[0]->GetOperateTime(), base_);
  EXPECT_EQ(rows[0]->getSingers(), QStringList({"A"}));

  record->SetPath("/w/it's.mela3");
  record->setSingers({"X", "Y"});
  // The path has just changed, so the row has to be found by the id the record got when it was
  // inserted.
  provider->SlUpdateUserWorkInfo(record);
  rows = Load(*provider);
  EXPECT_EQ(rows[0]->GetPath(), "/w/it's.mela3");
  EXPECT_EQ(rows[0]->getSingers(), QStringList({"X", "Y"}));
}

TEST_F(DatabaseProviderTest, BatchInsertGivesIdsInListOrder) {
  auto provider = Open();
  const Records batch = {Record("/w/1", base_), Record("/w/2", base_), Record("/w/3", base_)};
  provider->SlInsertWorkInfoList(batch);
  // The list holds shared pointers, so the ids appear in the caller's own records, first to last.
  EXPECT_EQ(batch[0]->GetId(), 1);
  EXPECT_EQ(batch[2]->GetId(), 3);
}

TEST_F(DatabaseProviderTest, LoadingAnEmptyTableRepliesWithAnEmptyList) {
  auto provider = Open();
  // Load also expects exactly one signal, so an empty table must still be answered.
  EXPECT_TRUE(Load(*provider).isEmpty());
}

TEST_F(DatabaseProviderTest, FirstStartMigratesRecentProjectsSkippingBadRowsOnce) {
  hub_->InitLocalSave();
  // Older singer data is kept under the project's path; the migration joins it to the row of that
  // path.
  hub_->LocalReqPutProjData(QString("/w/b.mela3").toLatin1().constData(),
                            "proj_setting_singer_list", QStringList{"S1", "S2"});
  const QList<LegacyRecentProject> recent = {
      {"/w/a.mela3", "2024-05-01T10:00:00", "95"},
      {"/w/b.mela3", "2024-05-02T10:00:00", "not a number"},
      {"/w/a.mela3", "2024-05-03T10:00:00", "1"},  // the same path again
      {"/w/c.mela3", "yesterday", "1"},            // unreadable time
  };
  {
    // The inner scope ends this provider before the file is opened a second time.
    auto provider = Open(recent);
    const Records rows = Load(*provider);
    // Of four entries two remain: the repeated path and the entry with the unreadable time are
    // dropped.
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0]->GetPath(), "/w/b.mela3");
    // An unreadable duration becomes 0 and does not cost the row.
    EXPECT_EQ(rows[0]->GetDuration(), 0);
    EXPECT_EQ(rows[0]->getSingers(), QStringList({"S1", "S2"}));
    EXPECT_EQ(rows[1]->GetPath(), "/w/a.mela3");
    // 95 comes from the first entry with this path; the later one, with duration 1, is ignored.
    EXPECT_EQ(rows[1]->GetDuration(), 95);
  }
  // The second start offers a new project, but migration has already been done, so the count stays
  // at 2.
  auto reopened = Open({{"/w/d.mela3", "2024-05-04T10:00:00", "1"}});
  EXPECT_EQ(Load(*reopened).size(), 2);
}

}  // namespace
}  // namespace cantiva::test
