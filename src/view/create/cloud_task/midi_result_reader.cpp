/*
 * Decodes the base64 MIDI from a JSON result into a file and, on request, reads two number lists
 * from it. |ok| is set last, so every early return reports failure.
 */
#include "view/create/cloud_task/midi_result_reader.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>

namespace cantiva {

namespace {

// A value that is missing or no array gives an empty list, and an element that is no number
// becomes 0.
std::vector<float> Numbers(const QJsonValue& value) {
  std::vector<float> numbers;
  for (const QJsonValue& element : value.toArray()) {
    numbers.push_back(static_cast<float>(element.toDouble()));
  }
  return numbers;
}

}  // namespace

MidiResult ReadMidiResult(const QString& json_path, const QString& midi_path, bool with_pitch) {
  MidiResult result;
  QFile file(json_path);
  if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) return result;
  const QJsonDocument document = QJsonDocument::fromJson(file.readAll());
  if (document.isNull()) return result;
  const QJsonObject object = document.object();
  const QByteArray midi =
      QByteArray::fromBase64(object.value(QLatin1String("file_midi")).toString().toUtf8());
  // A result without MIDI bytes holds nothing to import.
  if (midi.isEmpty()) return result;
  QSaveFile target(midi_path);
  // QSaveFile writes to a temporary file and puts it in place only on commit, so a failure leaves
  // an earlier file at |midi_path| as it was.
  if (!target.open(QIODevice::WriteOnly) || target.write(midi) != midi.size() || !target.commit()) {
    return result;
  }
  if (with_pitch) {
    result.pitch = Numbers(object.value(QLatin1String("pitch")));
    result.consonant_durations = Numbers(object.value(QLatin1String("consonant_dur")));
  }
  result.midi_path = midi_path;
  result.ok = true;
  return result;
}

}  // namespace cantiva
