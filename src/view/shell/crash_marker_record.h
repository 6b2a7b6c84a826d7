#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

namespace cantiva {

// What a crash marker tells the next start.
struct CrashRecord {
  QString dump_id;
  int work_id = 0;
};

// Reads a crash marker's bytes, "<dump id>\n<work id>\n" (each line trimmed). Nothing when the
// dump id is empty or the work id is no whole number in the int range.
std::optional<CrashRecord> ParseCrashMarker(const QByteArray& bytes);

}  // namespace cantiva
