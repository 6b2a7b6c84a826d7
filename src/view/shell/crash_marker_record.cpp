/*
 * Parses the marker by position: the first line is the dump id, the second the work id, and
 * whatever follows is ignored.
 */
#include "view/shell/crash_marker_record.h"

#include <QList>

namespace cantiva {

std::optional<CrashRecord> ParseCrashMarker(const QByteArray& bytes) {
  const QList<QByteArray> lines = bytes.split('\n');
  bool work_id_ok = false;
  const int work_id = lines.size() >= 2 ? lines[1].trimmed().toInt(&work_id_ok) : 0;
  const QString dump_id = QString::fromUtf8(lines.value(0).trimmed());
  if (!work_id_ok || dump_id.isEmpty()) return std::nullopt;
  return CrashRecord{dump_id, work_id};
}

}  // namespace cantiva
