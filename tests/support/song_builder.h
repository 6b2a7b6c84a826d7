#pragma once

#include <QList>
#include <QString>
#include <initializer_list>
#include <memory>
#include <utility>

#include "works/bean/note/note.h"
#include "works/bean/pattern/audio_pattern.h"
#include "works/bean/pattern/sing_pattern.h"
#include "works/bean/track/audio_track.h"
#include "works/bean/track/sing_track.h"
#include "works/bean/work.h"

// One-line builders of small songs for tests.
namespace cantiva::test {

// A note as tests write it: start and length in ticks (relative to the pattern), key and
// lyric.
struct NoteFields {
  int pos = 0;
  int dur = 480;
  int pitch = 60;
  QString lyric = QStringLiteral("啦");
};

// A song that can be edited and played: the given tempos (tick, BPM), 4/4 at bar 0 and
// "C大调" at bar 0.
std::shared_ptr<Work> MakeWork(std::initializer_list<std::pair<int, float>> tempos = {{0, 120.0f}});

std::shared_ptr<Note> MakeNote(const NoteFields& fields);

std::shared_ptr<SingTrack> AddSingTrack(Work& work, const QString& singer_id = QString());
std::shared_ptr<AudioTrack> AddAudioTrack(Work& work);

// A singing pattern at [real_pos, real_pos + real_dur) holding the notes, added to the
// track (so it has its identities and the track's singer).
std::shared_ptr<SingPattern> AddSingPattern(SingTrack& track, int real_pos, int real_dur,
                                            const QList<NoteFields>& notes = {});
std::shared_ptr<AudioPattern> AddAudioPattern(AudioTrack& track, int real_pos, int real_dur,
                                              const QString& file_path = QStringLiteral("a.wav"));

// A song with one singing track holding one pattern of notes.
struct SingSong {
  std::shared_ptr<Work> work;
  std::shared_ptr<SingTrack> track;
  std::shared_ptr<SingPattern> pattern;
};

SingSong MakeSingSong(const QList<NoteFields>& notes, int real_pos = 0, int real_dur = 19200,
                      float bpm = 120.0f);

}  // namespace cantiva::test
