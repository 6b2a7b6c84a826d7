/*
 * Assembles Standard MIDI File byte strings for fixtures, from single numbers up to whole files.
 * The message builders return bare bytes, Track turns absolute ticks into deltas and closes the
 * chunk, and File puts a header before finished track chunks. Values are not validated, so a
 * caller can also join the pieces into files that break the format.
 */
#include "smf_bytes_builder.h"

#include <algorithm>

namespace cantiva::test::smf_bytes {

namespace {

// Most significant byte first: BigEndian(480, 2) gives 01 E0. Bits above the requested bytes are
// dropped.
QByteArray BigEndian(uint32_t value, int bytes) {
  QByteArray out;
  for (int shift = 8 * (bytes - 1); shift >= 0; shift -= 8) {
    out.append(static_cast<char>((value >> shift) & 0xFF));
  }
  return out;
}

}  // namespace

QByteArray VariableLength(uint32_t value) {
  // The last byte carries no continuation bit; higher groups of seven bits go before it with bit 7
  // set, so 240 becomes 81 70. Zero still gives one byte.
  QByteArray out(1, static_cast<char>(value & 0x7F));
  while ((value >>= 7) != 0) out.prepend(static_cast<char>(0x80 | (value & 0x7F)));
  return out;
}

QByteArray Header(int format, int track_count, int division) {
  return Chunk("MThd", BigEndian(format, 2) + BigEndian(track_count, 2) + BigEndian(division, 2));
}

QByteArray Chunk(const char* id, const QByteArray& body) {
  return QByteArray(id, 4) + BigEndian(static_cast<uint32_t>(body.size()), 4) + body;
}

QByteArray Track(const QList<TimedMessage>& messages) {
  QByteArray body;
  int previous = 0;
  for (const TimedMessage& message : messages) {
    // Messages must come in tick order: a negative difference would turn into a huge unsigned
    // delta.
    body += VariableLength(static_cast<uint32_t>(message.tick - previous)) + message.bytes;
    previous = message.tick;
  }
  body += VariableLength(0) + QByteArray("\xFF\x2F\x00", 3);
  return Chunk("MTrk", body);
}

QByteArray File(int division, std::initializer_list<QByteArray> tracks) {
  QByteArray out = Header(tracks.size() == 1 ? 0 : 1, static_cast<int>(tracks.size()), division);
  for (const QByteArray& track : tracks) out += track;
  return out;
}

QByteArray Bytes(std::initializer_list<int> values) {
  QByteArray out;
  for (int value : values) out.append(static_cast<char>(value));
  return out;
}

QByteArray NoteOn(int key, int velocity, int channel) {
  return Bytes({0x90 | channel, key, velocity});
}

QByteArray NoteOff(int key, int channel) { return Bytes({0x80 | channel, key, 0x40}); }

QByteArray Meta(int type, const QByteArray& content) {
  return Bytes({0xFF, type}) + VariableLength(static_cast<uint32_t>(content.size())) + content;
}

QByteArray SetTempo(int microseconds) { return Meta(0x51, BigEndian(microseconds, 3)); }

QByteArray TrackName(const QString& text) { return Meta(0x03, text.toUtf8()); }

QByteArray Lyric(const QString& text) { return Meta(0x05, text.toUtf8()); }

QList<TimedMessage> Notes(std::initializer_list<NoteSpan> notes) {
  QList<TimedMessage> messages;
  for (const NoteSpan& note : notes) {
    messages.append({note.start, NoteOn(note.key)});
    messages.append({note.end, NoteOff(note.key)});
  }
  // A key struck again at the tick where its previous note ends needs the release first, or that
  // release would end the new note. Equal messages keep the order given.
  std::stable_sort(messages.begin(), messages.end(),
                   [](const TimedMessage& a, const TimedMessage& b) {
                     if (a.tick != b.tick) return a.tick < b.tick;
                     const bool a_on = (a.bytes[0] & 0xF0) == 0x90;
                     const bool b_on = (b.bytes[0] & 0xF0) == 0x90;
                     return !a_on && b_on;
                   });
  return messages;
}

}  // namespace cantiva::test::smf_bytes
