#pragma once

#include <QString>

namespace cantiva {

// A run that is killed (kill -9, the out-of-memory killer) runs no crash handler, so it leaves
// no crash marker; it does leave this one. Each start writes it and the exit sequence removes
// it, so a start that finds it knows the previous run ended without its exit sequence. While
// the run goes on, the marker names the backup that holds edits not saved anywhere ("<work
// id>\n", empty when there is none), so that only such a backup is offered after a kill: never
// one that a later save made old, one of an untouched work, or one left by an earlier run.
inline constexpr char kRunMarkerName[] = "run_marker";

// At start, once the settings store exists and the crash marker has been moved: when the
// previous run left its marker, it names a backup and no crash stored a work to restore, that
// backup's work id is stored as the work to restore, as a crash would store it; then this
// run's marker is written into |marker_dir|, naming none. False when it cannot be written.
bool TakeOverRunMarker(const QString& marker_dir);

// Names |backup_id| (0: none) in this run's marker. False when it cannot be written.
bool RecordUnsavedBackup(const QString& marker_dir, int backup_id);

// The exit sequence: the run ended as it should.
void RemoveRunMarker(const QString& marker_dir);

}  // namespace cantiva
