/*
 * Keeps the user's work records in one SQLite table and serves the requests that arrive as hub
 * signals. The constructor connects the signals, while the database itself is opened later through
 * SlThreadInit, which also creates the table and carries old projects over when the table is
 * missing. The slots find the connection by its name and mostly go through RunPrepared or, for
 * several rows, InsertRows. Loading and single inserts answer with a hub signal; the other
 * requests send no reply, and a failed statement is logged.
 */
#include "models/database/database_provider.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStringList>
#include <functional>
#include <optional>

#include "models/hub/model_provider.h"
#include "models/local/setting_keys.h"
#include "models/util/model_log.h"
#include "util/path_utils.h"

namespace cantiva {

namespace {

constexpr char kTableName[] = "cv_work_info_tb";
constexpr char kInsertSql[] =
    "INSERT INTO cv_work_info_tb (path, duration, singers, modify_time) VALUES (:path, "
    ":duration, :singers, :modify_time);";
constexpr char kUpdateSql[] =
    "UPDATE cv_work_info_tb SET path = :path, duration = :duration, singers = :singers, "
    "modify_time = :modify_time WHERE id = :id;";
constexpr char kUpdatePathSql[] = "UPDATE cv_work_info_tb SET path = :path WHERE id = :id;";
constexpr char kUpdateSingersSql[] =
    "UPDATE cv_work_info_tb SET singers = :singers WHERE id = :id;";
constexpr char kUpdateModifyTimeSql[] =
    "UPDATE cv_work_info_tb SET modify_time = :modify_time WHERE id = :id;";
constexpr char kSelectSql[] = "SELECT * FROM cv_work_info_tb ORDER BY modify_time DESC;";
// The three texts below go to RecordDbError in place of a statement when a transaction step fails.
constexpr char kBeginFailed[] = "开启事务失败";
constexpr char kCommitFailed[] = "提交事务失败";
constexpr char kRollbackFailed[] = "回滚失败";

// A work without singers is stored as an empty text: a null QString would bind as NULL.
QString EmptyIfNull(const QString& text) { return text.isNull() ? QStringLiteral("") : text; }

// Two singers "A" and "B" are stored as "A&B"; SlLoadUserWorkInfoList splits at the same
// character, so both places must change together.
QString JoinSingers(const QStringList& singers) { return EmptyIfNull(singers.join('&')); }

// Binds the four values that the insert and the full update share; the update has to bind :id
// itself.
void BindRecord(QSqlQuery& query, const UserWorkInfo& record) {
  query.bindValue(":path", record.GetPath());
  query.bindValue(":duration", record.GetDuration());
  query.bindValue(":singers", JoinSingers(record.getSingers()));
  query.bindValue(":modify_time", record.GetOperateTime());
}

// The singers of a project of earlier versions, as the project settings file holds them.
QString LegacySingers(const QString& project_path) {
  const QByteArray group = project_path.toLatin1();
  const QVariant value = ModelProvider::instance()->LocalReqGetProjData(
      group.constData(), settings::kProjSettingSingerList,
      QString(settings::kProjSettingSingerListDefault));
  // The setting can hold a list or a single text. Text is taken as it stands, and a value of
  // another type counts as no singers.
  if (value.typeId() == QMetaType::QStringList) return JoinSingers(value.toStringList());
  return EmptyIfNull(value.typeId() == QMetaType::QString ? value.toString() : QString());
}

// Accepts plain decimal text: "215" gives 215, while "3:35" or an empty text gives 0.
int DurationSeconds(const QString& text) {
  bool ok = false;
  const int seconds = text.toInt(&ok, 10);
  return ok ? seconds : 0;
}

}  // namespace

DatabaseProvider::DatabaseProvider()
    : DatabaseProvider(PathUtils::GetDbPath() + "/cantiva_local.db", &LoadLegacyRecentProjects) {}

// Makes no database connection yet, since that must happen in the thread that will use it. The
// connection takes Qt's default name, so a QSqlDatabase::database() call without a name reaches it
// too.
DatabaseProvider::DatabaseProvider(const QString& db_path,
                                   LegacyRecentProjectLoader load_recent_projects)
    : db_path_(db_path),
      connection_name_(QLatin1String(QSqlDatabase::defaultConnection)),
      load_recent_projects_(std::move(load_recent_projects)) {
  InitSn();
}

DatabaseProvider::~DatabaseProvider() {
  // Nothing was registered if SlThreadInit has not run.
  if (!QSqlDatabase::contains(connection_name_)) return;
  {
    // The inner block ends the life of this handle before removeDatabase, which expects that no
    // QSqlDatabase object still uses the connection. The false argument keeps the lookup from
    // opening a closed connection merely to close it again.
    QSqlDatabase db = QSqlDatabase::database(connection_name_, false);
    if (db.isValid() && db.isOpen()) db.close();
  }
  QSqlDatabase::removeDatabase(connection_name_);
}

// The ids 3 and 7 give "... WHERE id in (3, 7);". The number of ids varies, so the statement is
// built as text instead of being prepared with fixed placeholders.
QString DatabaseProvider::DeleteStatement(const QList<int>& ids) {
  QStringList parts;
  for (int id : ids) parts.append(QString::number(id));
  return "DELETE FROM cv_work_info_tb WHERE id in (" + parts.join(", ") + ");";
}

// Has to run in the thread that later runs the slots, because Qt ties a connection to the thread
// that created it.
void DatabaseProvider::SlThreadInit() { InitDB(); }

// Made while the provider is created, so that no request emitted after the hub's Init() has
// returned is lost; each request waits in the provider's queue until its thread runs.
void DatabaseProvider::InitSn() {
  ModelProvider* hub = ModelProvider::instance();
  connect(hub, &ModelProvider::SnReqGetUserWorkInfoListByDB, this,
          &DatabaseProvider::SlLoadUserWorkInfoList);
  connect(hub, &ModelProvider::SnReqInsertWorkInfoByDB, this, &DatabaseProvider::SlInsertWorkInfo);
  connect(hub, &ModelProvider::SnReqInsertWorkInfoListByDB, this,
          &DatabaseProvider::SlInsertWorkInfoList);
  connect(hub, &ModelProvider::SnReqUpdateUserWorkInfoByDB, this,
          &DatabaseProvider::SlUpdateUserWorkInfo);
  connect(hub, &ModelProvider::SnReqUpdateUserWorkInfoPathByDB, this,
          &DatabaseProvider::SlUpdateUserWorkInfoPath);
  connect(hub, &ModelProvider::SnReqUpdateUserWorkInfoSingersByDB, this,
          &DatabaseProvider::SlUpdateUserWorkInfoSingers);
  connect(hub, &ModelProvider::SnReqUpdateUserWorkInfoModifyTimeByDB, this,
          &DatabaseProvider::SlUpdateUserWorkInfoModifyTime);
  connect(hub, &ModelProvider::SnReqDeleteUserWorkInfoListByDB, this,
          &DatabaseProvider::SlDeleteUserWorkInfoList);
}

void DatabaseProvider::InitDB() {
  QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", connection_name_);
  db.setDatabaseName(db_path_);
  if (!db.open()) return;
  // A missing table marks the first start with this database file. Later starts find the table and
  // skip the migration, so old projects are not inserted again.
  if (!db.tables(QSql::Tables).contains(kTableName, Qt::CaseSensitive)) {
    CreateTables();
    MigrateProtoData();
  }
}

void DatabaseProvider::CreateTables() {
  QSqlQuery query(QSqlDatabase::database(connection_name_));
  if (!query.exec(kCreateTableSql)) RecordDbError(query.lastError(), kCreateTableSql);
}

// Carries the recent projects of the old settings file over. A row that cannot be stored (a
// path listed twice, an unreadable time) is logged and skipped; the others are kept.
void DatabaseProvider::MigrateProtoData() {
  const QList<LegacyRecentProject> projects = load_recent_projects_();
  // The returned id is ignored, because the migrated records are not held in memory here; they
  // reach the program through a later load.
  InsertRows(
      projects.size(),
      [&projects](QSqlQuery& query, int row) {
        const LegacyRecentProject& project = projects[row];
        query.bindValue(":path", project.file_path);
        query.bindValue(":duration", DurationSeconds(project.duration));
        query.bindValue(":singers", LegacySingers(project.file_path));
        query.bindValue(":modify_time",
                        QDateTime::fromString(project.last_modify_time, Qt::ISODate));
      },
      BadRow::kSkip);
}

// Inserts the rows with one prepared statement inside one transaction, calling bind with the row
// number before each insert. The result is empty when nothing was committed: no rows, a failed
// begin, prepare or commit, or a bad row under kFailAll. Under kSkip a bad row is logged and the
// loop goes on.
std::optional<int> DatabaseProvider::InsertRows(int count,
                                                const std::function<void(QSqlQuery&, int)>& bind,
                                                BadRow bad_row) {
  if (count == 0) return std::nullopt;
  QSqlDatabase db = QSqlDatabase::database(connection_name_);
  if (!db.transaction()) {
    RecordDbError(db.lastError(), kBeginFailed);
    return std::nullopt;
  }
  QSqlQuery query(db);
  // Returns the empty result as well, so a failing step can undo the transaction and leave in one
  // statement.
  const auto roll_back = [this, &db] {
    if (!db.rollback()) RecordDbError(db.lastError(), kRollbackFailed);
    return std::nullopt;
  };
  if (!query.prepare(kInsertSql)) {
    RecordDbError(query.lastError(), kInsertSql);
    return roll_back();
  }
  for (int row = 0; row < count; ++row) {
    bind(query, row);
    if (query.exec()) continue;
    RecordDbError(query.lastError(), kInsertSql);
    // Giving up here also drops the rows already inserted, so a kFailAll list is stored whole or
    // not at all.
    if (bad_row == BadRow::kFailAll) return roll_back();
  }
  const int last_id = query.lastInsertId().toInt();
  if (!db.commit()) {
    RecordDbError(db.lastError(), kCommitFailed);
    return roll_back();
  }
  return last_id;
}

void DatabaseProvider::SlLoadUserWorkInfoList() {
  QList<std::shared_ptr<UserWorkInfo>> list;
  QSqlQuery query(QSqlDatabase::database(connection_name_));
  if (!query.exec(kSelectSql)) {
    RecordDbError(query.lastError(), kSelectSql);
    // The empty list is sent on failure too, so the requester gets an answer either way and cannot
    // tell a failed query from an empty table.
    emit ModelProvider::instance()->SnRepGetUserWorksSuccessByDB(list);
    return;
  }
  while (query.next()) {
    auto record = std::make_shared<UserWorkInfo>();
    // Values are read by position because the query selects *: the table's columns must stay in
    // the order id, path, duration, singers, modify_time.
    record->SetId(query.value(0).toInt());
    record->SetPath(query.value(1).toString());
    record->SetDuration(query.value(2).toInt());
    const QString singers = query.value(3).toString();
    // Splitting an empty text with KeepEmptyParts would give a list with one empty name, so a work
    // without singers is left with its default list.
    if (!singers.isEmpty()) record->setSingers(singers.split('&', Qt::KeepEmptyParts));
    record->SetOperateTime(QDateTime::fromString(query.value(4).toString(), Qt::ISODate));
    list.append(record);
  }
  emit ModelProvider::instance()->SnRepGetUserWorksSuccessByDB(list);
}

// Prepares first, because the named placeholders must be known before bind fills them. The query
// belongs to the caller, which can still read lastInsertId from it after a success. A failed
// prepare or exec is logged and gives false.
bool DatabaseProvider::RunPrepared(QSqlQuery& query, const char* sql,
                                   const std::function<void(QSqlQuery&)>& bind) {
  if (!query.prepare(sql)) {
    RecordDbError(query.lastError(), sql);
    return false;
  }
  bind(query);
  if (query.exec()) return true;
  RecordDbError(query.lastError(), sql);
  return false;
}

void DatabaseProvider::SlInsertWorkInfo(int work_temp_id,
                                        const std::shared_ptr<UserWorkInfo>& work_info) {
  QSqlQuery query(QSqlDatabase::database(connection_name_));
  if (!RunPrepared(query, kInsertSql, [&](QSqlQuery& q) { BindRecord(q, *work_info); })) {
    emit ModelProvider::instance()->SnRepInsertWorkInfoFailByDb(work_temp_id, work_info);
    return;
  }
  const int new_id = query.lastInsertId().toInt();
  // The shared record gets its database id before the signal goes out, so receivers already see
  // it. The temporary id travels in both replies, which lets the requester match the answer to its
  // request.
  work_info->SetId(new_id);
  emit ModelProvider::instance()->SnRepInsertWorkInfoSuccessByDb(new_id, work_temp_id, work_info);
}

void DatabaseProvider::SlInsertWorkInfoList(
    const QList<std::shared_ptr<UserWorkInfo>>& work_info_list) {
  const std::optional<int> last_id = InsertRows(
      work_info_list.size(),
      [&work_info_list](QSqlQuery& query, int row) { BindRecord(query, *work_info_list[row]); },
      BadRow::kFailAll);
  if (!last_id) return;
  // Works back from the last id to the first: three rows ending at id 12 start at 12 - 3 + 1 = 10
  // and get 10, 11 and 12. This relies on kFailAll, since a skipped row would make the count too
  // large, and on ids rising by one within the transaction. After a failure the records keep their
  // former ids.
  int id = *last_id - static_cast<int>(work_info_list.size()) + 1;
  for (const auto& record : work_info_list) record->SetId(id++);
}

// Rewrites all four stored values of the row with the record's id, so the record must already
// carry the id that an insert or a load gave it.
void DatabaseProvider::SlUpdateUserWorkInfo(const std::shared_ptr<UserWorkInfo>& work_info) {
  QSqlQuery query(QSqlDatabase::database(connection_name_));
  RunPrepared(query, kUpdateSql, [&](QSqlQuery& q) {
    BindRecord(q, *work_info);
    q.bindValue(":id", work_info->GetId());
  });
}

void DatabaseProvider::SlUpdateUserWorkInfoPath(int work_info_id, const QString& new_path) {
  QSqlQuery query(QSqlDatabase::database(connection_name_));
  RunPrepared(query, kUpdatePathSql, [&](QSqlQuery& q) {
    q.bindValue(":path", new_path);
    q.bindValue(":id", work_info_id);
  });
}

void DatabaseProvider::SlUpdateUserWorkInfoSingers(int work_info_id, const QStringList& singers) {
  // An empty list leaves the stored singers as they are; the full update is the one that can write
  // an empty text.
  if (singers.isEmpty()) return;
  QSqlQuery query(QSqlDatabase::database(connection_name_));
  RunPrepared(query, kUpdateSingersSql, [&](QSqlQuery& q) {
    q.bindValue(":singers", JoinSingers(singers));
    q.bindValue(":id", work_info_id);
  });
}

void DatabaseProvider::SlUpdateUserWorkInfoModifyTime(int work_info_id, const QDateTime& time) {
  // An invalid time is dropped, so the row keeps its stored time and its place in the sorted list.
  if (!time.isValid()) return;
  QSqlQuery query(QSqlDatabase::database(connection_name_));
  RunPrepared(query, kUpdateModifyTimeSql, [&](QSqlQuery& q) {
    q.bindValue(":modify_time", time);
    q.bindValue(":id", work_info_id);
  });
}

void DatabaseProvider::SlDeleteUserWorkInfoList(const QList<int>& work_info_ids) {
  // Without ids there is nothing to delete, so no statement is built or run.
  if (work_info_ids.isEmpty()) return;
  const QString sql = DeleteStatement(work_info_ids);
  QSqlQuery query(QSqlDatabase::database(connection_name_));
  if (!query.exec(sql)) RecordDbError(query.lastError(), sql);
}

// For prepared statements the log shows the placeholders and not the bound values, while a delete
// statement shows its ids.
void DatabaseProvider::RecordDbError(const QSqlError& error, const QString& sql) {
  MODEL_LOG_CRITICAL(LOG_CAT_DATABASE) << error.text() << "\nSQL执行语句：" << sql;
}

}  // namespace cantiva
