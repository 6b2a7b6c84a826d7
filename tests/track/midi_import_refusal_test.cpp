#include <gtest/gtest.h>

#include <QList>

#include "import_fixture.h"
#include "smf_bytes_builder.h"
#include "works/bean/work.h"
#include "works/midi/midi_song_reader.h"

namespace cantiva::test {
namespace {

using namespace smf_bytes;

// A file of one track with one note, then more tempo changes than a song may hold (in tick
// order, as the builder needs).
QByteArray TemposPastTheLimit() {
  QList<TimedMessage> events = {{0, NoteOn(60)}, {480, NoteOff(60)}};
  for (int i = 0; i <= kMaxMidiTempos; ++i) events.append({480 + i, SetTempo(500000 + i)});
  return File(480, {Track(events)});
}

// The user is told which count the file breaks; the song keeps its timing.
TEST_F(ImportTest, AMidiFilePastTheReadersLimitsIsRefusedWithItsReason) {
  work().ClearTempo();
  work().AddTempo(0, 100);
  OpenView();
  state_->HandleMidiImport(WriteFile("tempos.mid", TemposPastTheLimit()));
  EXPECT_EQ(ShownMidiDialog(), nullptr);
  EXPECT_EQ(ToastText(), "解析midi文件失败：速度变化数超过10000");
  EXPECT_EQ(ToastLevel(), ToastMsg::TOAST_ERROR);
  EXPECT_EQ(sensor_.events,
            (QList<ImportSensor::Event>{{"midi", false, "解析midi文件失败", false}}));
  ASSERT_EQ(work().TempoSize(), 1);
  EXPECT_EQ(work().GetTempoByIndex(0)->tempo(), 100.0f);
  EXPECT_EQ(work().TrackSize(), 0);
}

}  // namespace
}  // namespace cantiva::test
