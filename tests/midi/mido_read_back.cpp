/*
 * Runs the Python script that dumps a MIDI file as JSON and turns one track of that dump into text
 * lines the tests can compare.
 */
#include "mido_read_back.h"

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>

#include "program_run.h"

namespace cantiva::test {

QJsonObject MidoDump(const QString& path) {
  const ProgramRun run = RunProgram(CANTIVA_DEBIAN_PYTHON, {CANTIVA_MIDO_SCRIPT, "dump", path});
  EXPECT_EQ(run.exit_code, 0) << run.err.toStdString();
  return QJsonDocument::fromJson(run.out).object();
}

QStringList EventLines(const QJsonObject& dump, int track) {
  QStringList lines;
  for (const QJsonValue& value : dump["tracks"].toArray()[track].toArray()) {
    const QJsonObject event = value.toObject();
    QStringList parts{QString::number(event["tick"].toInt()), event["type"].toString()};
    // QJsonObject gives its keys sorted, so the fields come out in a fixed order: channel, note,
    // velocity.
    for (const QString& key : event.keys()) {
      if (key == "tick" || key == "type") continue;
      parts.append(key + "=" + event[key].toVariant().toString());
    }
    lines.append(parts.join(' '));
  }
  return lines;
}

}  // namespace cantiva::test
