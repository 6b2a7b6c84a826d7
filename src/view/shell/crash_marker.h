#pragma once

#include <QString>

namespace cantiva {

// The crashed process cannot use the settings store, so its crash callback leaves the dump
// id and the front work id in this file beside the dump; the next start moves them into the
// settings.
inline constexpr char kCrashMarkerName[] = "crash_marker";

// Writes "<dump id>\n<work id>\n" to <dump_dir>/crash_marker with async-signal-safe calls
// only. False when the file cannot be written.
bool WriteCrashMarker(const char* dump_dir, const char* dump_id, int work_id);

// When a marker lies in |dump_dir|: stores its dump id under "crash_with_log" /
// "cl_latest_crash_dump_id" and its work id under "cl_latest_crash_work_id", then deletes
// it. A marker that cannot be read is deleted and stores nothing.
void MoveCrashMarkerToSettings(const QString& dump_dir);

}  // namespace cantiva
