#pragma once

#include <QList>
#include <QSqlError>
#include <QSqlQuery>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

#include "models/database/legacy_recent_project.h"
#include "models/database/user_work_info.h"
#include "models/hub/model_provider_interface.h"

namespace cantiva {

// The list of the user's saved works in "cantiva_local.db", table "cv_work_info_tb". Lives on
// a thread of its own: the connection is added, opened and used only there, and every request
// arrives as a queued hub signal. The first start with a new database creates the table and
// carries over the recent projects of the old settings file.
class DatabaseProvider : public ModelProviderInterface {
  Q_OBJECT

 public:
  static constexpr char kCreateTableSql[] =
      "CREATE TABLE cv_work_info_tb\n(\nid INTEGER PRIMARY KEY AUTOINCREMENT,\npath TEXT UNIQUE "
      "NOT NULL,\nduration INTEGER,\nsingers TINYTEXT,\nmodify_time TIMESTAMP NOT NULL\n);";

  DatabaseProvider();
  // A provider on an explicit database file and recent-project source (tests).
  DatabaseProvider(const QString& db_path, LegacyRecentProjectLoader load_recent_projects);
  ~DatabaseProvider() override;

  // The delete statement for a list of ids; ids are integers, so the text is safe.
  static QString DeleteStatement(const QList<int>& ids);

 public slots:
  void SlThreadInit() override;
  void SlLoadUserWorkInfoList();
  void SlInsertWorkInfo(int work_temp_id, const std::shared_ptr<UserWorkInfo>& work_info);
  void SlInsertWorkInfoList(const QList<std::shared_ptr<UserWorkInfo>>& work_info_list);
  void SlUpdateUserWorkInfo(const std::shared_ptr<UserWorkInfo>& work_info);
  void SlUpdateUserWorkInfoPath(int work_info_id, const QString& new_path);
  void SlUpdateUserWorkInfoSingers(int work_info_id, const QStringList& singers);
  void SlUpdateUserWorkInfoModifyTime(int work_info_id, const QDateTime& time);
  void SlDeleteUserWorkInfoList(const QList<int>& work_info_ids);

 private:
  void InitDB();
  void InitSn();
  void CreateTables();
  void MigrateProtoData();
  // What a row that cannot be stored does to the rest of an insert.
  enum class BadRow { kSkip, kFailAll };
  // Inserts `count` rows, each bound by `bind`, in one transaction; the id of the last row
  // stored, or nothing when the transaction stored none (errors are recorded).
  std::optional<int> InsertRows(int count, const std::function<void(QSqlQuery&, int)>& bind,
                                BadRow bad_row);
  // Prepares `sql` on `query`, binds its values with `bind` and runs it; false, with the error
  // recorded, when preparing or running fails.
  bool RunPrepared(QSqlQuery& query, const char* sql, const std::function<void(QSqlQuery&)>& bind);
  void RecordDbError(const QSqlError& error, const QString& sql);

  QString db_path_;
  QString connection_name_;
  LegacyRecentProjectLoader load_recent_projects_;
};

}  // namespace cantiva
