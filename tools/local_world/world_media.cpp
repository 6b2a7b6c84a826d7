/*
 * Synthesises sounds and images by arithmetic alone and packs them as WAV, MIDI and PNG bytes.
 * SungPhrase and DrumsAndChords return raw samples for the caller to pass to WavFile, while
 * MidiFile, AvatarPng and BannerPng return finished files. Both images are drawn pixel by pixel
 * into a Canvas, whose Png method then writes the chunks. The CRC table is the only state kept
 * between calls, and no clock or random source is read, so changing a constant here changes the
 * bytes and therefore the digests.
 */
#include "world_media.h"

#include <QtEndian>
#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace cantiva::local_world {

namespace {

constexpr double kTwoPi = 2 * std::numbers::pi;
constexpr int kHarmonics = 6;
constexpr double kVibratoHz = 5.5;
constexpr double kVibratoDepthSemitones = 0.15;
constexpr double kNoteEdgeSeconds = 0.03;
constexpr double kPhraseGain = 0.35;
constexpr int kMidiTicksPerBeat = 480;
constexpr int kMidiVelocity = 96;

// Equal temperament around pitch 69 at 440 Hz: 60 gives about 261.6 Hz. Fractional pitches are
// accepted, which the vibrato relies on.
double HzOf(double midi_pitch) { return 440.0 * std::pow(2.0, (midi_pitch - 69.0) / 12.0); }

void AppendLe16(QByteArray* bytes, quint16 value) {
  bytes->append(static_cast<char>(value & 0xff));
  bytes->append(static_cast<char>(value >> 8));
}

void AppendLe32(QByteArray* bytes, quint32 value) {
  AppendLe16(bytes, static_cast<quint16>(value & 0xffff));
  AppendLe16(bytes, static_cast<quint16>(value >> 16));
}

void AppendBe32(QByteArray* bytes, quint32 value) {
  for (int shift = 24; shift >= 0; shift -= 8) bytes->append(static_cast<char>(value >> shift));
}

// A rise and a fall of kNoteEdgeSeconds at both ends of a note |length| seconds long.
double EdgeGain(double at, double length) {
  // Limited to half the note, so the two ramps never overlap in a note shorter than 0.06 seconds.
  // In a longer note the gain 0.015 seconds after the start is 0.5.
  const double edge = std::min(kNoteEdgeSeconds, length / 2);
  return std::clamp(std::min(at, length - at) / edge, 0.0, 1.0);
}

// The MIDI file's variable-length quantity.
void AppendVariableLength(QByteArray* bytes, quint32 value) {
  // Each group holds seven bits, so 32 bits need at most five.
  std::array<char, 5> groups{};
  int count = 0;
  // Runs at least once, so 0 still yields one byte. 480 = 3 * 128 + 96 is split into 0x60 and
  // 0x03, then written highest group first as 0x83 0x60; the top bit marks that more bytes follow.
  do {
    groups[count++] = static_cast<char>(value & 0x7f);
    value >>= 7;
  } while (value != 0);
  while (count-- > 0) bytes->append(static_cast<char>(groups[count] | (count > 0 ? 0x80 : 0)));
}

quint32 Crc32(const QByteArray& bytes) {
  // Built on the first call and reused, with one entry for each byte value.
  static const std::array<quint32, 256> table = [] {
    std::array<quint32, 256> made{};
    for (quint32 n = 0; n < 256; ++n) {
      quint32 c = n;
      for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xedb88320u ^ (c >> 1) : c >> 1;
      made[n] = c;
    }
    return made;
  }();
  quint32 crc = 0xffffffffu;
  for (const char byte : bytes) crc = table[(crc ^ static_cast<quint8>(byte)) & 0xff] ^ (crc >> 8);
  return crc ^ 0xffffffffu;
}

void AppendPngChunk(QByteArray* png, const char* type, const QByteArray& data) {
  AppendBe32(png, static_cast<quint32>(data.size()));
  // PNG's checksum covers the type and the data, while the length written above counts the data
  // alone.
  const QByteArray typed = QByteArray(type) + data;
  png->append(typed);
  AppendBe32(png, Crc32(typed));
}

// Pixels in RGBA order, row after row.
class Canvas {
 public:
  // Starts as all zeros, so a pixel that is never Set stays fully transparent.
  Canvas(int width, int height) : width_(width), height_(height), rgba_(width * height * 4, 0) {}

  // Does not check the coordinates: the caller keeps x below the width and y below the height, and
  // neither negative. The colour is stored without being multiplied by alpha, as PNG wants it.
  void Set(int x, int y, quint32 rgb, double alpha) {
    char* pixel = rgba_.data() + (y * width_ + x) * 4;
    pixel[0] = static_cast<char>((rgb >> 16) & 0xff);
    pixel[1] = static_cast<char>((rgb >> 8) & 0xff);
    pixel[2] = static_cast<char>(rgb & 0xff);
    pixel[3] = static_cast<char>(std::lround(std::clamp(alpha, 0.0, 1.0) * 255));
  }

  QByteArray Png() const {
    QByteArray rows;
    for (int y = 0; y < height_; ++y) {
      rows.append('\0');  // no filter
      rows.append(rgba_.mid(y * width_ * 4, width_ * 4));
    }
    QByteArray header;
    AppendBe32(&header, static_cast<quint32>(width_));
    AppendBe32(&header, static_cast<quint32>(height_));
    // The explicit length keeps the zero bytes, at which a plain C string would end. The header
    // comes to 4 + 4 + 5 = 13 bytes.
    header.append("\x08\x06\x00\x00\x00", 5);  // 8 bits, RGBA, deflate, no filter, no interlace
    QByteArray png("\x89PNG\r\n\x1a\n", 8);
    AppendPngChunk(&png, "IHDR", header);
    // qCompress puts the length before the zlib stream that PNG wants.
    AppendPngChunk(&png, "IDAT", qCompress(rows, 9).mid(4));
    AppendPngChunk(&png, "IEND", {});
    return png;
  }

 private:
  int width_;
  int height_;
  QByteArray rgba_;
};

// Blends channel by channel, with 0 giving |a| and 1 giving |b|: 0x5b towards 0xff at 0.8 is 91 +
// 164 * 0.8 = 222. |t| has to stay within 0..1, or a channel could spill into its neighbour.
quint32 Mix(quint32 a, quint32 b, double t) {
  quint32 mixed = 0;
  for (int shift = 0; shift <= 16; shift += 8) {
    const double from = (a >> shift) & 0xff;
    const double to = (b >> shift) & 0xff;
    mixed |= static_cast<quint32>(std::lround(from + (to - from) * t)) << shift;
  }
  return mixed;
}

// 1 inside a shape whose signed distance is |distance| pixels, 0 outside, one pixel of edge.
double Coverage(double distance) { return std::clamp(0.5 - distance, 0.0, 1.0); }

}  // namespace

QByteArray WavFile(const QList<float>& samples) {
  const quint32 data_bytes = static_cast<quint32>(samples.size() * 2);
  QByteArray wav("RIFF");
  // The RIFF size leaves out its own first 8 bytes, so the 44-byte header counts as 36.
  AppendLe32(&wav, 36 + data_bytes);
  wav.append("WAVEfmt ");
  AppendLe32(&wav, 16);
  AppendLe16(&wav, 1);  // PCM
  AppendLe16(&wav, 1);  // mono
  AppendLe32(&wav, kWorldSampleRate);
  AppendLe32(&wav, kWorldSampleRate * 2);
  AppendLe16(&wav, 2);
  AppendLe16(&wav, 16);
  wav.append("data");
  AppendLe32(&wav, data_bytes);
  for (const float sample : samples) {
    // Clamped before scaling because a larger value would not fit in 16 bits; 1 becomes 32767 and
    // -1 becomes -32767.
    AppendLe16(&wav, static_cast<quint16>(static_cast<qint16>(
                         std::lround(std::clamp(sample, -1.0f, 1.0f) * 32767))));
  }
  return wav;
}

QList<float> SungPhrase(const QList<WorldNote>& notes, double bpm) {
  QList<float> samples;
  // Carried on across samples and notes, so the wave does not jump when the vibrato or the next
  // note changes the frequency.
  double phase = 0;
  for (const WorldNote& note : notes) {
    const double length = note.beats * 60.0 / bpm;
    const auto count = static_cast<qsizetype>(length * kWorldSampleRate);
    for (qsizetype i = 0; i < count; ++i) {
      const double at = static_cast<double>(i) / kWorldSampleRate;
      const double vibrato = kVibratoDepthSemitones * std::sin(kTwoPi * kVibratoHz * at);
      phase += kTwoPi * HzOf(note.pitch + vibrato) / kWorldSampleRate;
      double voice = 0;
      for (int harmonic = 1; harmonic <= kHarmonics; ++harmonic) {
        // The weights 1, 1/4, 1/9 and so on to 1/36 add up to about 1.49, so with kPhraseGain the
        // peak stays below 0.53.
        voice += std::sin(phase * harmonic) / (harmonic * harmonic);
      }
      samples.append(static_cast<float>(kPhraseGain * EdgeGain(at, length) * voice));
    }
  }
  return samples;
}

QList<float> DrumsAndChords(const QList<int>& roots, int bars, double bpm) {
  constexpr int kBeatsPerBar = 4;
  const double beat_seconds = 60.0 / bpm;
  // Cut to whole samples: at 100 bpm a beat is 0.6 seconds or 26460 samples, so 4 bars hold
  // 423360.
  const auto beat_samples = static_cast<qsizetype>(beat_seconds * kWorldSampleRate);
  QList<float> samples(beat_samples * kBeatsPerBar * bars, 0.0f);
  for (qsizetype i = 0; i < samples.size(); ++i) {
    const double at = static_cast<double>(i) / kWorldSampleRate;
    const double in_beat = std::fmod(at, beat_seconds);
    // Shifted by half a beat, so it returns to 0 midway between beats, where the click starts.
    const double in_half = std::fmod(at + beat_seconds / 2, beat_seconds);
    const int bar = static_cast<int>(i / (beat_samples * kBeatsPerBar));
    // The remainder starts the roots again when there are more bars than roots; an empty list
    // falls back to 48.
    const int root = roots.isEmpty() ? 48 : roots[bar % roots.size()];
    // Falls quickly from 140 towards 50 within each beat.
    const double kick_hz = 50 + 90 * std::exp(-in_beat * 30);
    const double kick = std::exp(-in_beat * 12) * std::sin(kTwoPi * kick_hz * in_beat);
    // A click from a fixed pseudo-random sequence, the same on every run.
    const double noise = std::sin(static_cast<double>(i) * 12.9898) * 43758.5453;
    const double click = std::exp(-in_half * 60) * (noise - std::floor(noise) - 0.5);
    double chord = 0;
    // A major triad one octave above the root: 48 sounds 60, 64 and 67.
    for (const int step : {0, 4, 7}) chord += std::sin(kTwoPi * HzOf(root + step + 12) * at);
    // The parts reach at most 0.5 + 0.15 + 0.24 = 0.89, so the mix needs no clipping.
    samples[i] = static_cast<float>(0.5 * kick + 0.3 * click + 0.08 * chord);
  }
  return samples;
}

QByteArray MidiFile(const QList<WorldNote>& notes, double bpm) {
  QByteArray track;
  // Microseconds per beat, of which three bytes are written: 100 bpm gives 600000, or 09 27 c0.
  const auto tempo = static_cast<quint32>(std::lround(60'000'000.0 / bpm));
  track.append("\x00\xff\x51\x03", 4);
  for (int shift = 16; shift >= 0; shift -= 8) track.append(static_cast<char>(tempo >> shift));
  for (const WorldNote& note : notes) {
    // No wait before the note starts; its length is the wait before the note-off, so the notes
    // follow one another without gaps.
    AppendVariableLength(&track, 0);
    track.append('\x90').append(static_cast<char>(note.pitch)).append(kMidiVelocity);
    AppendVariableLength(&track, static_cast<quint32>(std::lround(note.beats * kMidiTicksPerBeat)));
    track.append('\x80').append(static_cast<char>(note.pitch)).append('\0');
  }
  track.append("\x00\xff\x2f\x00", 4);
  QByteArray midi("MThd\x00\x00\x00\x06\x00\x00\x00\x01", 12);
  midi.append(static_cast<char>(kMidiTicksPerBeat >> 8)).append(kMidiTicksPerBeat & 0xff);
  midi.append("MTrk");
  // The track's length precedes its events, which is why they are collected in |track| first.
  AppendBe32(&midi, static_cast<quint32>(track.size()));
  return midi + track;
}

QByteArray AvatarPng(int size, quint32 rgb) {
  Canvas canvas(size, size);
  const double centre = size / 2.0;
  // One pixel short of the border, which leaves room for the soft edge.
  const double radius = size / 2.0 - 1;
  const quint32 rim = Mix(rgb, 0xffffff, 0.45);
  const quint32 figure = Mix(rgb, 0xffffff, 0.8);
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      const double px = x + 0.5 - centre;
      const double py = y + 0.5 - centre;
      const double from_centre = std::hypot(px, py);
      const double disc = Coverage(from_centre - radius);
      if (disc <= 0) continue;
      const double head = Coverage(std::hypot(px, py + size * 0.1) - size * 0.17);
      // Dividing px by 1.35 widens the circle into an ellipse, and multiplying by |disc| cuts it
      // off at the avatar's edge.
      const double shoulders =
          Coverage(std::hypot(px / 1.35, py - size * 0.36) - size * 0.24) * disc;
      const double ring = Coverage(std::abs(from_centre - radius * 0.93) - size * 0.02);
      quint32 colour = Mix(rgb, rim, ring);
      colour = Mix(colour, figure, std::max(head, shoulders));
      canvas.Set(x, y, colour, disc);
    }
  }
  return canvas.Png();
}

QByteArray BannerPng(int width, int height, quint32 from_rgb, quint32 to_rgb) {
  Canvas canvas(width, height);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      // Dividing by width - 1 makes the last column exactly |to_rgb|.
      const quint32 ground = Mix(from_rgb, to_rgb, static_cast<double>(x) / (width - 1));
      const double band = 0.5 + 0.5 * std::sin((x + y) * kTwoPi / (height * 0.8));
      canvas.Set(x, y, Mix(ground, 0xffffff, 0.12 * band), 1.0);
    }
  }
  return canvas.Png();
}

}  // namespace cantiva::local_world
