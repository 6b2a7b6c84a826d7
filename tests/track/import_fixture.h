#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <memory>

#include "audio_fixtures.h"
#include "models/telemetry/sensor_center.h"
#include "track_fixture.h"
#include "util/scoped_instance_override.h"
#include "view/common/file_chooser/file_chooser.h"
#include "view/dialog/midi/import_midi_dialog.h"

namespace cantiva::test {

// The import events as the analytics centre receives them.
class ImportSensor : public SensorCenter {
 public:
  struct Event {
    QString kind;
    bool success;
    QString reason;
    bool material;
    bool operator==(const Event&) const = default;
  };
  void SendAudioImportEvent(bool success, const QString& reason, bool material) override {
    events.append({QStringLiteral("audio"), success, reason, material});
  }
  void SendMidiImportEvent(bool success, const QString& reason, bool material) override {
    events.append({QStringLiteral("midi"), success, reason, material});
  }
  QList<Event> events;
};

// Answers the open-file chooser with `answer` (empty: cancelled) and notes each question.
class AnsweringChooser : public FileChooser {
 public:
  struct Question {
    QString title;
    QString folder;
    QString filter;
  };
  QString ChooseOpenFile(QWidget*, const QString& title, const QString& start_folder,
                         const QString& filter) override {
    questions.append({title, start_folder, filter});
    return answer;
  }
  QString answer;
  QList<Question> questions;
};

// Files made in the folder, in this process: the suites on the track view run under
// ThreadSanitizer too, which a child process would blind.
// A stereo WAV tone of that length.
QString WriteToneWav(const FixtureFolder& folder, const QString& name, double seconds);
QString WriteFile(const FixtureFolder& folder, const QString& name, const QByteArray& bytes);

// The import dialog the last import opened (null when none is shown).
ImportMidiDialog* ShownMidiDialog();
// Answers it as confirmed with these choices, then closes it.
void ConfirmMidi(bool import_tempo, bool import_lyrics, bool singing, int rap_type);
// Unticks every row of the shown MIDI dialog.
void UntickAllRows();
// Answers the shown accompaniment notice; false when none is shown.
bool AnswerBgmNotice(bool accept);

// The import stand-ins on the track view of TrackViewTest, with files made in the fixture
// folder.
class ImportTest : public TrackViewTest {
 protected:
  ImportTest();
  ~ImportTest() override;

  QString MakeWav(const QString& name, double seconds) {
    return WriteToneWav(folder_, name, seconds);
  }
  QString WriteFile(const QString& name, const QByteArray& bytes) {
    return cantiva::test::WriteFile(folder_, name, bytes);
  }
  static void WriteSetting(const char* key, bool value);

  ImportSensor sensor_;
  ScopedInstanceOverride<SensorCenter> scoped_sensor_{&sensor_};
  AnsweringChooser chooser_;
  ScopedInstanceOverride<FileChooser> scoped_chooser_{&chooser_};
};

}  // namespace cantiva::test
