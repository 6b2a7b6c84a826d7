#pragma once

#include <QString>

namespace cantiva {

// A run that is killed (kill -9, the out-of-memory killer) runs no crash handler, so it leaves
// no crash marker; it does leave this one. Each start writes it and the exit sequence removes
// it, so a start that finds it knows the previous run ended without its exit sequence.
inline constexpr char kRunMarkerName[] = "run_marker";

// At start, once the settings store exists and the crash marker has been moved: when the
// previous run left its marker and no crash stored a work to restore, the newest backup in
// |backup_root| ("<work id>.mela3") is stored as the work to restore, as a crash would store
// it; then this run's marker is written into |marker_dir|. False when it cannot be written.
bool TakeOverRunMarker(const QString& marker_dir, const QString& backup_root);

// The exit sequence: the run ended as it should.
void RemoveRunMarker(const QString& marker_dir);

}  // namespace cantiva
