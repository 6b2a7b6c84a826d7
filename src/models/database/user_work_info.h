/*
 * Plain value holder with no locking of its own: a shared_ptr handed to another thread refers to
 * the same object, so a setter must not run while another thread uses it.
 */
#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>

namespace cantiva {

// One row of the works list. Passed between threads as std::shared_ptr<UserWorkInfo>.
class UserWorkInfo {
 public:
  int GetId() const { return id_; }
  void SetId(int id) { id_ = id; }
  const QString& GetPath() const { return path_; }
  void SetPath(const QString& path) { path_ = path; }
  int GetDuration() const { return duration_; }
  void SetDuration(int seconds) { duration_ = seconds; }
  const QDateTime& GetOperateTime() const { return operate_time_; }
  void SetOperateTime(const QDateTime& time) { operate_time_ = time; }
  const QStringList& getSingers() const { return singers_; }
  void setSingers(const QStringList& singers) { singers_ = singers; }

 private:
  // Stays -1 until SetId is called; ids from SQLite's AUTOINCREMENT start at 1.
  int id_ = -1;
  QString path_;
  int duration_ = 0;
  QDateTime operate_time_;
  QStringList singers_;
};

}  // namespace cantiva
