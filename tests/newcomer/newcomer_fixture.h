#pragma once

#include <gtest/gtest.h>

#include <QJsonObject>
#include <QPoint>
#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "audio_probe.h"
#include "local_world.h"

namespace cantiva {
class CreateMainWindow;
class HomeWidget;
class PianoWidget;
class Note;
class Work;
}  // namespace cantiva

namespace cantiva::test {

// Generous limits for what the program, the services and a sanitizer build do meanwhile.
inline constexpr int kStepTimeoutMs = 60000;

// Sound heard or written from the song second |start| on, measured at song seconds.
struct Heard {
  double start = 0;
  DecodedAudio audio;

  double Loudness(double from, double to) const;
  double PitchHz(double from, double to) const;
};

// A newcomer's first start of the program in this process, against the local services the test
// program started on the local world (see newcomer_main.cpp): the program's settings get the
// world's open-API key as scripts/run.sh gives them, the virtual output device plays only when
// a test renders it, and the home window is shown. On the way out the program leaves through
// its own exit sequence.
class NewcomerTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // The shown home window; null once it has handed over to the editor.
  static HomeWidget* Home();
  // The shown editor window, or null.
  static CreateMainWindow* Editor();
  // The account button's name text.
  QString AccountName() const;

  // The account button, the agreement ticked and accepted, the QR code shown and, once the
  // service confirms the scan, the account signed in.
  void SignInWithQrCode();
  // |click| on the home window opens a work: the creation notice acknowledged, the beginner
  // guide skipped, the editor shown.
  CreateMainWindow* EnterEditor(const std::function<void()>& click);
  // "开始创作" through EnterEditor: the editor with its new work, its pattern open in the roll.
  CreateMainWindow* StartCreation();

  // Waits, as a newcomer does, until the editor takes gestures: it locks editing while it waits
  // for the service's first parameters. False when it never does.
  static bool AwaitEditing();

  // The roll of the editor's piano dock.
  PianoWidget* Roll() const;
  // The roll's viewport point over a song tick in the middle of the pitch's row, scrolled into
  // view.
  QPoint RollPoint(int tick, int pitch) const;
  // The pen dragged over the row of |pitch| from |from_tick| to |to_tick|; the drawn note.
  std::shared_ptr<const Note> DrawNote(int from_tick, int to_tick, int pitch);
  // A double click on the note, |lyric| typed into its lyric box (through the input method)
  // and Return.
  void TypeLyric(const std::shared_ptr<const Note>& note, const QString& lyric);

  // Play from the playhead; once the engine plays and the service has sung the whole song,
  // the virtual device's left channel up to the song second |until|.
  Heard PlayAndHear(double until);

  // The application service's configuration of the world: what it serves.
  QJsonObject WorldConfig() const;
  // The front work of the editor.
  static std::shared_ptr<const Work> CurrentWork();
  // Waits until every fragment of the work's singing patterns is sung.
  static bool WaitUntilSung(const Work& work);
  // The device's rate while it runs.
  static int DeviceRate();

  std::optional<local_world::LocalWorldPaths> world_;
};

}  // namespace cantiva::test
