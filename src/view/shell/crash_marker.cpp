/*
 * Carries a crash's dump id and work id from one process to the next through a small file. The
 * writing half runs in the crashed process, so it works with stack buffers and plain system calls.
 * The reading half runs in a later start, where Qt and the settings can be used again. Both build
 * the path from the dump folder and the same marker name.
 */
#include "view/shell/crash_marker.h"

#include <fcntl.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <cstring>

#include "crash_handler/dump_writer.h"
#include "models/hub/model_provider.h"
#include "models/local/setting_keys.h"
#include "view/shell/crash_marker_record.h"

namespace cantiva {

namespace {

constexpr size_t kMaxMarkerPath = 4096;

// The capacity includes the terminating NUL. Text that does not fit leaves out unchanged.
bool Append(char* out, size_t capacity, const char* text) {
  const size_t used = std::strlen(out);
  const size_t length = std::strlen(text);
  if (used + length + 1 > capacity) return false;
  std::memcpy(out + used, text, length + 1);
  return true;
}

// A write may take part of the text, so the loop continues from the first unwritten byte.
bool WriteAll(int fd, const char* text) {
  size_t left = std::strlen(text);
  while (left > 0) {
    const ssize_t written = ::write(fd, text, left);
    if (written <= 0) return false;
    text += written;
    left -= static_cast<size_t>(written);
  }
  return true;
}

}  // namespace

bool WriteCrashMarker(const char* dump_dir, const char* dump_id, int work_id) {
  char path[kMaxMarkerPath] = {};
  if (!Append(path, sizeof(path), dump_dir) || !Append(path, sizeof(path), "/") ||
      !Append(path, sizeof(path), kCrashMarkerName)) {
    return false;
  }
  char number[32] = {};
  const bool negative = work_id < 0;
  // Widened before it is negated, because negating the smallest int as an int would overflow.
  const unsigned long long magnitude =
      negative ? -static_cast<long long>(work_id) : static_cast<long long>(work_id);
  number[0] = '-';
  const int start = negative ? 1 : 0;
  // For -5 the digit goes to index 1, behind the minus sign; for 5 it overwrites the sign at index
  // 0.
  number[start + crash_handler::FormatUnsigned(magnitude, 10, number + start)] = '\0';
  const int fd = ::open(path, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) return false;
  const bool written =
      WriteAll(fd, dump_id) && WriteAll(fd, "\n") && WriteAll(fd, number) && WriteAll(fd, "\n");
  ::fsync(fd);
  ::close(fd);
  return written;
}

void MoveCrashMarkerToSettings(const QString& dump_dir) {
  QFile marker(QDir(dump_dir).filePath(kCrashMarkerName));
  if (!marker.open(QIODevice::ReadOnly)) return;
  const std::optional<CrashRecord> record = ParseCrashMarker(marker.readAll());
  marker.close();
  if (record) {
    ModelProvider* hub = ModelProvider::instance();
    hub->LocalReqPutData(settings::kGroupCrashWithLog, settings::kLatestCrashDumpId,
                         record->dump_id);
    hub->LocalReqPutData(settings::kGroupCrashWithLog, settings::kLatestCrashWorkId,
                         record->work_id);
  }
  marker.remove();
}

}  // namespace cantiva
