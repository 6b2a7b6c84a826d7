/*
 * Builds legacy projects in memory and takes them through the importer. A model becomes a bare
 * stream, a magic and a version text go in front of it, and the parsed song is then picked apart
 * into singing tracks and patterns. StreamWithoutTrackList instead changes the object graph
 * between building it and writing it.
 */
#include "legacy_file.h"

#include "brisk/brisk_stream.h"
#include "brisk/mela_writer.h"
#include "brisk/nrbf_writer.h"
#include "works/project/project_file_manager.h"

namespace cantiva::test {

QSharedPointer<Brisk::CvSingingTrack> LegacySingingTrack(
    const QList<LegacyNote>& notes, std::initializer_list<Brisk::CvLineParamPoint> pitch) {
  auto track = QSharedPointer<Brisk::CvSingingTrack>::create();
  for (const LegacyNote& legacy : notes) {
    Brisk::CvNote note;
    note.startPos = legacy.start;
    note.widthPos = legacy.width;
    note.keyIndex = legacy.key;
    note.lyric = legacy.lyric;
    note.headTag = legacy.head_tag;
    track->noteList.append(note);
  }
  // Without points editedPitchLine stays as the new track had it, rather than becoming an empty
  // line.
  if (pitch.size() > 0) track->editedPitchLine = QSharedPointer<Brisk::CvLineParam>::create(pitch);
  return track;
}

Brisk::CvAppModel LegacyModel(const QList<QSharedPointer<Brisk::CvITrack>>& tracks) {
  Brisk::CvAppModel model;
  // Tempos are in hundredths of a BPM, so 12000 is 120.
  model.tempoList.append(Brisk::CvSongTempo{false, 0, 12000});
  model.beatList.append(Brisk::CvSongBeat{false, 0, 4, 4});
  model.trackList = tracks;
  return model;
}

QByteArray LegacyStream(const Brisk::CvAppModel& model) {
  QByteArray bytes;
  Brisk::BriskStream stream(&bytes, QIODeviceBase::WriteOnly);
  stream << model;
  return bytes;
}

QByteArray LegacyFile(const QByteArray& stream, const QString& magic) {
  QByteArray bytes;
  Brisk::BriskStream out(&bytes, QIODeviceBase::WriteOnly);
  out << magic << QStringLiteral("1.0.0");
  // Raw, so that no length prefix comes between the version text and the stream.
  out.writeRawData(stream.constData(), static_cast<int>(stream.size()));
  return bytes;
}

QByteArray LegacyFile(const Brisk::CvAppModel& model) { return LegacyFile(LegacyStream(model)); }

QByteArray StreamWithoutTrackList() {
  Brisk::MelaWriter writer(LegacyModel({LegacySingingTrack({{}})}));
  writer.save();
  const auto root =
      writer.registry.findReference(writer.rootId).dynamicCast<Brisk::MappingObject>();
  // This has to come after save(), since the root is looked up in the registry, and before
  // NrbfWriter writes that registry out.
  root->members["_trackList"].reset();
  QByteArray bytes;
  Brisk::BriskStream stream(&bytes, QIODeviceBase::WriteOnly);
  Brisk::NrbfWriter(&stream, writer.registry).write();
  return bytes;
}

std::shared_ptr<Work> Import(const Brisk::CvAppModel& model) {
  return ProjectFileManager().Parse(LegacyFile(model), nullptr);
}

QList<std::shared_ptr<const SingTrack>> SingTracks(const Work& work) {
  QList<std::shared_ptr<const SingTrack>> tracks;
  for (const auto& track : work.GetAllSingTrack()) {
    // The cast is unchecked and relies on GetAllSingTrack giving singing tracks.
    tracks.append(std::static_pointer_cast<const SingTrack>(track));
  }
  return tracks;
}

std::shared_ptr<const SingPattern> PatternOf(const Work& work, int track_index) {
  const auto tracks = SingTracks(work);
  // The index counts singing tracks, not all tracks, and must not be negative. Null also covers a
  // track that has no pattern or several.
  if (track_index >= tracks.size() || tracks[track_index]->PatternCount() != 1) return nullptr;
  return std::static_pointer_cast<const SingPattern>(tracks[track_index]->GetPattern(0));
}

}  // namespace cantiva::test
