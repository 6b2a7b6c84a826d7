#pragma once

#include <QByteArray>
#include <QList>
#include <QSharedPointer>
#include <QString>
#include <initializer_list>
#include <memory>

#include "brisk/cv_app_model.h"
#include "works/bean/pattern/sing_pattern.h"
#include "works/bean/track/sing_track.h"
#include "works/bean/work.h"

// Legacy project files made by our own legacy writer, for the import tests.
namespace cantiva::test {

struct LegacyNote {
  int start = 0;
  int width = 480;
  int key = 72;
  QString lyric = QStringLiteral("啦");
  int head_tag = 0;
};

// A legacy singing track holding the notes, with the given edited pitch points (none: no
// pitch edits at all).
QSharedPointer<Brisk::CvSingingTrack> LegacySingingTrack(
    const QList<LegacyNote>& notes, std::initializer_list<Brisk::CvLineParamPoint> pitch = {});

// A legacy model at 120 BPM in 4/4 with the given tracks.
Brisk::CvAppModel LegacyModel(const QList<QSharedPointer<Brisk::CvITrack>>& tracks);

// The bare stream of |model| as our legacy writer makes it.
QByteArray LegacyStream(const Brisk::CvAppModel& model);
// A whole legacy file: the magic, a version text, then |stream|.
QByteArray LegacyFile(const QByteArray& stream, const QString& magic = QStringLiteral("MELA"));
QByteArray LegacyFile(const Brisk::CvAppModel& model);
// A well-formed stream whose object graph is no legacy project: the root has no track list.
QByteArray StreamWithoutTrackList();

// The song the import makes of |model|'s file; null when it fails.
std::shared_ptr<Work> Import(const Brisk::CvAppModel& model);

// The singing tracks of |work| and the single pattern of one of them.
QList<std::shared_ptr<const SingTrack>> SingTracks(const Work& work);
std::shared_ptr<const SingPattern> PatternOf(const Work& work, int track_index);

}  // namespace cantiva::test
