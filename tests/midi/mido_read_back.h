#pragma once

#include <QJsonObject>
#include <QString>
#include <QStringList>

namespace cantiva::test {

// A MIDI file as Debian's mido reads it (scripts/mido_midi.py dump); an empty object when
// mido could not read it (the failure is reported to the test).
QJsonObject MidoDump(const QString& path);

// Each event of one track of a dump as "tick type field=value ..." (fields in name order).
QStringList EventLines(const QJsonObject& dump, int track);

}  // namespace cantiva::test
