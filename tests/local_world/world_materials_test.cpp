// The material library's files as the program meets them: each rhythm pattern's MIDI file read
// by the import's own reader, and each material's listed duration against its file.
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonObject>
#include <QMap>
#include <QtEndian>
#include <optional>

#include "local_world.h"
#include "works/midi/midi_song_reader.h"
#include "world_catalogue.h"
#include "world_media.h"

namespace cantiva::local_world {
namespace {

constexpr int kTicksPerQuarter = 480;
constexpr double kSecondsPerMinute = 60;

// A note as the reader places it on the song axis.
struct ReadNote {
  int start;
  int length;
  int pitch;
  bool operator==(const ReadNote&) const = default;
};

void PrintTo(const ReadNote& note, std::ostream* out) {
  *out << "{" << note.start << ", " << note.length << ", " << note.pitch << "}";
}

// What the world means each rhythm pattern to hold, written out by hand: one quarter is 480.
const QMap<QString, QList<ReadNote>>& WrittenRhythms() {
  static const QMap<QString, QList<ReadNote>> rhythms{
      {QString::fromUtf8("四拍节奏型"),
       {{0, 480, 60},
        {480, 480, 62},
        {960, 480, 64},
        {1440, 480, 65},
        {1920, 480, 67},
        {2400, 480, 65},
        {2880, 480, 64},
        {3360, 480, 62}}},
      {QString::fromUtf8("切分节奏型"),
       {{0, 240, 64},
        {240, 480, 64},
        {720, 240, 67},
        {960, 480, 69},
        {1440, 480, 67},
        {1920, 240, 64},
        {2160, 480, 62},
        {2640, 240, 60},
        {2880, 720, 62},
        {3600, 240, 60}}},
  };
  return rhythms;
}

class WorldMaterialsTest : public ::testing::Test {
 protected:
  WorldMaterialsTest() : catalogue_(BuildCatalogue(AccountTokens{}, "public.pem", "files")) {}

  QJsonArray Sounds() const { return catalogue_.config.value("sounds").toArray(); }

  // The bytes of the file a material's address names.
  QByteArray FileOf(const QJsonValue& sound) const {
    const QString name = sound["url"].toString().section('/', -1);
    for (const WorldFile& file : catalogue_.files) {
      if (file.name == name) return file.bytes;
    }
    ADD_FAILURE() << "no file " << name.toStdString();
    return {};
  }

  static std::shared_ptr<MidiProject> ReadMidi(const QByteArray& bytes) {
    return ReadMidiProject(bytes, MidiPlacement{});
  }

  static QList<ReadNote> NotesOf(const MidiProject& project) {
    QList<ReadNote> notes;
    for (const auto& pattern : project.patterns) {
      for (const auto& note : pattern->notes()) {
        notes.append({pattern->real_pos() + note->pos(), note->dur(), note->pitch()});
      }
    }
    return notes;
  }

  WorldCatalogue catalogue_;
};

// Seconds of sound in a PCM WAV file; nothing when the file is no such file.
std::optional<double> WavSeconds(const QByteArray& wav) {
  constexpr int kChunksStart = 12;
  constexpr int kChunkHeader = 8;
  if (!wav.startsWith("RIFF") || wav.mid(8, 4) != "WAVE") return std::nullopt;
  const auto le16 = [&wav](qsizetype at) { return qFromLittleEndian<quint16>(wav.data() + at); };
  const auto le32 = [&wav](qsizetype at) { return qFromLittleEndian<quint32>(wav.data() + at); };
  std::optional<double> bytes_per_second;
  for (qsizetype at = kChunksStart; at + kChunkHeader <= wav.size();) {
    const QByteArray id = wav.mid(at, 4);
    const quint32 size = le32(at + 4);
    const qsizetype body = at + kChunkHeader;
    if (id == "fmt " && body + 16 <= wav.size()) {
      const quint16 channels = le16(body + 2);
      const quint32 rate = le32(body + 4);
      const quint16 bits = le16(body + 14);
      bytes_per_second = static_cast<double>(rate) * channels * bits / 8;
    } else if (id == "data" && bytes_per_second && body + size <= wav.size()) {
      return size / *bytes_per_second;
    }
    at = body + size + (size & 1);
  }
  return std::nullopt;
}

// The seconds a MIDI file lasts to its last note's end, at the tempo the reader found in it.
std::optional<double> MidiSeconds(const MidiProject& project, const QList<ReadNote>& notes) {
  if (project.tempos.size() != 1 || notes.isEmpty()) return std::nullopt;
  const ReadNote& last = notes.last();
  return (last.start + last.length) / static_cast<double>(kTicksPerQuarter) * kSecondsPerMinute /
         project.tempos.first()->tempo();
}

TEST_F(WorldMaterialsTest, EveryRhythmPatternsMidiFileReadsBackWithTheNotesItWasWrittenWith) {
  int read = 0;
  for (const QJsonValue& sound : Sounds()) {
    if (sound["type"].toString() != QLatin1String(kRhythmPatternType)) continue;
    const QString title = sound["title"].toString();
    SCOPED_TRACE(title.toStdString());
    ASSERT_TRUE(sound["url"].toString().endsWith(".mid"));
    ASSERT_TRUE(WrittenRhythms().contains(title)) << "a rhythm pattern with no written notes";
    const std::shared_ptr<MidiProject> project = ReadMidi(FileOf(sound));
    ASSERT_TRUE(project) << "the program's MIDI reader refuses the file";
    ASSERT_EQ(project->patterns.size(), 1);
    EXPECT_EQ(NotesOf(*project), WrittenRhythms().value(title));
    ASSERT_EQ(project->tempos.size(), 1);
    // The file holds whole microseconds per quarter.
    EXPECT_NEAR(project->tempos.first()->tempo(), sound["bpm"].toDouble(), 1e-3);
    ++read;
  }
  EXPECT_EQ(read, WrittenRhythms().size());
}

TEST_F(WorldMaterialsTest, EachMaterialsListedDurationIsItsFilesLength) {
  // A WAV file holds whole samples; the tempo is stored in whole microseconds per quarter.
  constexpr double kWavTolerance = 1.0 / kWorldSampleRate;
  constexpr double kMidiTolerance = 1e-3;
  int accompaniments = 0;
  for (const QJsonValue& sound : Sounds()) {
    const QString title = sound["title"].toString();
    SCOPED_TRACE(title.toStdString());
    const double listed = sound["metadata"]["duration"]["second"].toDouble();
    const QByteArray file = FileOf(sound);
    if (sound["type"].toString() == QLatin1String(kAccompanimentType)) {
      ++accompaniments;
      const std::optional<double> seconds = WavSeconds(file);
      ASSERT_TRUE(seconds) << "no WAV file";
      EXPECT_NEAR(listed, *seconds, kWavTolerance);
    } else {
      const std::shared_ptr<MidiProject> project = ReadMidi(file);
      ASSERT_TRUE(project) << "the program's MIDI reader refuses the file";
      const std::optional<double> seconds = MidiSeconds(*project, NotesOf(*project));
      ASSERT_TRUE(seconds) << "no notes at one tempo";
      EXPECT_NEAR(listed, *seconds, kMidiTolerance);
    }
  }
  EXPECT_GT(accompaniments, 0);
}

}  // namespace
}  // namespace cantiva::local_world
