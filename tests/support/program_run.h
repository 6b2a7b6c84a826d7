#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace cantiva::test {

// What a program of this build printed and how it ended.
struct ProgramRun {
  // -1 when it did not finish within a minute or crashed.
  int exit_code = -1;
  QByteArray out;
  QByteArray err;
};

// Runs `program` with `arguments` to the end.
ProgramRun RunProgram(const QString& program, const QStringList& arguments);

}  // namespace cantiva::test
