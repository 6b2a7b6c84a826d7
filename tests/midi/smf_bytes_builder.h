#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <initializer_list>

// Byte-level SMF fixtures written by hand, independent of the writer under test.
namespace cantiva::test::smf_bytes {

// A message at an absolute tick; the track builder turns ticks into delta times.
struct TimedMessage {
  int tick;
  QByteArray bytes;
};

QByteArray VariableLength(uint32_t value);
QByteArray Header(int format, int track_count, int division);
QByteArray Chunk(const char* id, const QByteArray& body);
// A track chunk of the messages, each with its own status byte, closed by an end of track.
QByteArray Track(const QList<TimedMessage>& messages);
// A format-1 file (format 0 for one track).
QByteArray File(int division, std::initializer_list<QByteArray> tracks);

QByteArray Bytes(std::initializer_list<int> values);
QByteArray NoteOn(int key, int velocity = 100, int channel = 0);
QByteArray NoteOff(int key, int channel = 0);
QByteArray Meta(int type, const QByteArray& content);
QByteArray SetTempo(int microseconds);
QByteArray TrackName(const QString& text);
QByteArray Lyric(const QString& text);

// A track of notes given as (start, end, key), each note-on followed by its release in tick
// order (releases before note-ons at one tick).
struct NoteSpan {
  int start;
  int end;
  int key;
};
QList<TimedMessage> Notes(std::initializer_list<NoteSpan> notes);

}  // namespace cantiva::test::smf_bytes
