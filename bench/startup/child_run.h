#pragma once

#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

namespace cantiva::bench {

// What one run of a program cost: wall seconds from its start to the moment it reported its
// window shown (a line "... shown at <n> ns" on its standard output, n on the monotonic clock)
// and to its exit, and the peak resident memory of the process. A run without that line has
// not exited well.
struct ChildRun {
  bool exited_well = false;
  double seconds_to_window = 0.0;
  double seconds_to_exit = 0.0;
  double peak_mib = 0.0;
};

// Starts |program| with |arguments| in |environment| and waits for its end.
ChildRun RunChild(const QString& program, const QStringList& arguments,
                  const QProcessEnvironment& environment);

}  // namespace cantiva::bench
