#pragma once

#include <QString>
#include <memory>

#include "cantiva_model.pb.h"
#include "works/bean/pattern/sing_pattern.h"
#include "works/bean/work.h"

namespace cantiva::test {

// A song that uses every feature the project file stores: several tempos (one of 120.5
// BPM), time signatures, keys and marks, non-default settings, a plain and a rap singing
// track with reverb, patterns with every note field and edited runs on all three curves,
// and an audio track whose clip plays |audio_file| (which must exist when the song is
// read back).
std::shared_ptr<Work> MakeFullSong(const QString& audio_file);

// Expects |actual| to hold the same song content as |expected|, field by field: settings,
// the four lists, tracks, patterns, notes and every curve value. The path, the version and
// the notes' validity marks (set on reading) are not compared.
void ExpectSameSong(const Work& expected, const Work& actual);

// The smallest message the reader accepts: version 3.0.3 and one tempo of 120 BPM.
proto::AppModel MinimalModel();
// A singing pattern message at |real_pos| of |real_dur| ticks, the whole of it played.
proto::SingingPattern PatternMessage(int real_pos, int real_dur);
// |model| with one singing track holding |pattern|.
void AddSingTrack(proto::AppModel* model, const proto::SingingPattern& pattern,
                  bool rap_track = false);

// Writes the serialized |model| to |path|; false when that fails.
bool WriteModel(const proto::AppModel& model, const QString& path);
QByteArray ReadBytes(const QString& path);
bool WriteBytes(const QString& path, const QByteArray& bytes);

// The single singing pattern of the first singing track of |work|.
std::shared_ptr<SingPattern> FirstSingPattern(Work& work);

}  // namespace cantiva::test
