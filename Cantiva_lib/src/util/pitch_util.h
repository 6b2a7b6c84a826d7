#pragma once

#include <gflags/gflags.h>

#include <QString>
#include <QVariantMap>
#include <mutex>

// Where PitchUtil reads its note table; a Qt resource path by default.
DECLARE_string(pitch_table_path_client);
DECLARE_string(pitch_table_path);

namespace cantiva {

// The table from note names such as "C4" or "F#4" (sharps only, octave from -1) to MIDI
// key numbers, read from a JSON object file. Safe to use from any thread.
class PitchUtil {
 public:
  // The process-wide table, loaded on first use.
  static PitchUtil* instance();

  // Loads the table from the file named by --pitch_table_path_client.
  PitchUtil();

  PitchUtil(const PitchUtil&) = delete;
  PitchUtil& operator=(const PitchUtil&) = delete;

  // Reloads the table. A file that cannot be opened leaves the table as it is; one that is
  // not a JSON object empties it.
  void Init();

  // The key of a note name, looked up case-sensitively; only the part before a "/" counts
  // ("A#3/Bb3" is "A#3"). Unknown names, and every name while the table is empty, give 0.
  int GetPitch(const QString& name) const;

 private:
  mutable std::mutex mutex_;
  QVariantMap pitch_table_;
};

}  // namespace cantiva
