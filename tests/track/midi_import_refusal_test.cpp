#include <gtest/gtest.h>

#include <QApplication>
#include <QList>
#include <QProgressDialog>
#include <QPushButton>
#include <QThreadPool>

#include "event_wait.h"
#include "import_fixture.h"
#include "smf_bytes_builder.h"
#include "view/track/import/midi_file_reading.h"
#include "works/bean/work.h"
#include "works/midi/midi_song_reader.h"

namespace cantiva::test {
namespace {

using namespace smf_bytes;

// A file of one track with one note, then |count| tempo changes (in tick order, as the builder
// needs).
QByteArray Tempos(int count) {
  QList<TimedMessage> events = {{0, NoteOn(60)}, {480, NoteOff(60)}};
  for (int i = 0; i < count; ++i) events.append({480 + i, SetTempo(500000 + i)});
  return File(480, {Track(events)});
}

QByteArray TemposPastTheLimit() { return Tempos(kMaxMidiTempos + 1); }

// As large as the hostile file of 200,000 tempos: read off the user-interface thread.
QByteArray HugeFile() {
  const QByteArray bytes = Tempos(200000);
  EXPECT_GT(bytes.size(), kMidiBytesReadInPlace);
  return bytes;
}

QProgressDialog* ReadProgress() {
  for (QWidget* widget : QApplication::topLevelWidgets()) {
    if (auto* progress = qobject_cast<QProgressDialog*>(widget)) return progress;
    if (auto* progress = widget->findChild<QProgressDialog*>("midi_read_progress")) return progress;
  }
  return nullptr;
}

// The user is told which count the file breaks; the song keeps its timing.
TEST_F(ImportTest, AMidiFilePastTheReadersLimitsIsRefusedWithItsReason) {
  work().ClearTempo();
  work().AddTempo(0, 100);
  OpenView();
  state_->HandleMidiImport(WriteFile("tempos.mid", TemposPastTheLimit()));
  EXPECT_EQ(ShownMidiDialog(), nullptr);
  EXPECT_EQ(ToastText(), "解析midi文件失败：速度变化数超过9999");
  EXPECT_EQ(ToastLevel(), ToastMsg::TOAST_ERROR);
  EXPECT_EQ(sensor_.events,
            (QList<ImportSensor::Event>{{"midi", false, "解析midi文件失败", false}}));
  ASSERT_EQ(work().TempoSize(), 1);
  EXPECT_EQ(work().GetTempoByIndex(0)->tempo(), 100.0f);
  EXPECT_EQ(work().TrackSize(), 0);
}

// The call returns before the file is read: the window serves its events meanwhile, and the
// refusal arrives through them.
TEST_F(ImportTest, AHugeFileIsReadWhileTheWindowServesItsEvents) {
  OpenView();
  state_->HandleMidiImport(WriteFile("huge.mid", HugeFile()));
  EXPECT_TRUE(ToastText().isEmpty());
  EXPECT_TRUE(sensor_.events.isEmpty());
  ASSERT_NE(ReadProgress(), nullptr);
  EXPECT_TRUE(ServeEventsUntil(
      [&] { return ToastText() == "解析midi文件失败：速度变化数超过9999"; }, 10000));
  EXPECT_EQ(ToastLevel(), ToastMsg::TOAST_ERROR);
  EXPECT_TRUE(ServeEventsUntil([] { return ReadProgress() == nullptr; }, 5000));
}

TEST_F(ImportTest, CancellingAHugeFilesReadDropsItsResult) {
  OpenView();
  state_->HandleMidiImport(WriteFile("huge.mid", HugeFile()));
  QProgressDialog* progress = ReadProgress();
  ASSERT_NE(progress, nullptr);
  auto* cancel = progress->findChild<QPushButton*>();
  ASSERT_NE(cancel, nullptr);
  EXPECT_EQ(cancel->text(), "取消");
  cancel->click();
  ASSERT_TRUE(QThreadPool::globalInstance()->waitForDone(10000));
  EXPECT_TRUE(ServeEventsUntil([] { return ReadProgress() == nullptr; }, 5000));
  EXPECT_TRUE(ToastText().isEmpty());
  EXPECT_TRUE(sensor_.events.isEmpty());
  EXPECT_EQ(ShownMidiDialog(), nullptr);
}

}  // namespace
}  // namespace cantiva::test
