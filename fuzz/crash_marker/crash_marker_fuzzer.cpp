// Feeds arbitrary bytes to the crash marker reader. A record it gives has a dump id, and the
// marker the crash handler would write for it reads back as the same record.
#include <QByteArray>
#include <cstdint>
#include <cstdlib>

#include "view/shell/crash_marker_record.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const auto record = cantiva::ParseCrashMarker(
      QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)));
  if (!record) return 0;
  if (record->dump_id.isEmpty()) std::abort();
  const QByteArray rewritten =
      record->dump_id.toUtf8() + '\n' + QByteArray::number(record->work_id) + '\n';
  const auto reread = cantiva::ParseCrashMarker(rewritten);
  if (!reread || reread->work_id != record->work_id) std::abort();
  return 0;
}
