#pragma once

#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

namespace cantiva::bench {

// What one run of a program cost: wall seconds from its start to its exit, and the peak
// resident memory of the process.
struct ChildRun {
  bool exited_well = false;
  double seconds = 0.0;
  double peak_mib = 0.0;
};

// Starts |program| with |arguments| in |environment| and waits for its end.
ChildRun RunChild(const QString& program, const QStringList& arguments,
                  const QProcessEnvironment& environment);

}  // namespace cantiva::bench
