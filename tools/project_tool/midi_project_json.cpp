/*
 * Turns a MIDI project into a JSON object: MidiProjectToJson walks the tempos and patterns, and
 * each pattern nests its own notes through the helpers. Values go in without unit conversion and
 * in stored order, and an empty list becomes an empty array.
 */
#include "midi_project_json.h"

#include <QJsonArray>

namespace cantiva {

namespace {

QJsonObject NoteToJson(const Note& note) {
  return {{"pos", note.pos()},
          {"dur", note.dur()},
          {"pitch", note.pitch()},
          {"lyric", note.lyric()},
          {"pronunciation", note.pronouncing()}};
}

QJsonObject PatternToJson(const SingPattern& pattern) {
  QJsonArray notes;
  // The elements are dereferenced without a check, so the list must hold no null.
  for (const auto& note : pattern.notes()) notes.append(NoteToJson(*note));
  return {{"real_pos", pattern.real_pos()},
          {"real_dur", pattern.real_dur()},
          {"play_pos", pattern.play_pos()},
          {"play_dur", pattern.play_dur()},
          {"notes", notes}};
}

}  // namespace

QJsonObject MidiProjectToJson(const MidiProject& project) {
  QJsonArray tempos;
  for (const auto& tempo : project.tempos) {
    tempos.append(QJsonObject{{"pos", tempo->pos()}, {"bpm", tempo->tempo()}});
  }
  QJsonArray patterns;
  for (const auto& pattern : project.patterns) patterns.append(PatternToJson(*pattern));
  return {{"tempos", tempos},
          {"track_names", QJsonArray::fromStringList(project.track_names)},
          {"patterns", patterns}};
}

}  // namespace cantiva
