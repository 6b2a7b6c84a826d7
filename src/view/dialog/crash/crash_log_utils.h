#pragma once

#include <QObject>
#include <QString>

namespace cantiva {

// Sends the report of an earlier crash: packs its dump, and on request the crashed work's
// automatic backup, into one archive beside the dump, uploads it to the application service
// and removes the archive when the service has answered. The outcome is only logged.
// User-interface thread only.
class CrashLogUtils : public QObject {
  Q_OBJECT

 public:
  static CrashLogUtils* instance();

  CrashLogUtils() = default;

  // Packs and uploads the dump |dump_id|, with the backup of |work_id| when |add_work| and
  // the backup exists. Clears the pending dump id first, so a dump is offered at most once.
  void UploadCrashLogWithProFile(const QString& dump_id, int work_id, bool add_work);

 private:
  // Replies that carry |archive| as their tag belong to this upload; others are ignored.
  void ConnectReplies(const QString& archive, const QString& dump_id);
};

}  // namespace cantiva
