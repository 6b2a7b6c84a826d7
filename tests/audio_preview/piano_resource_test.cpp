#include <gtest/gtest.h>

#include <QFile>

#include "audio/piano_node.h"
#include "audio/piano_samples.h"

namespace {

// The editor reads key k as ":piano/<k>.mp3"; every key of the piano loads from there.
TEST(PianoResource, HoldsEveryKeyThePianoLoads) {
  audio::PianoNode piano(48000);
  for (int key = audio::PianoSamples::kFirstKey - 1; key <= audio::PianoSamples::kLastKey + 1;
       ++key) {
    QFile file(QString(":piano/%1.mp3").arg(key));
    const bool inside = audio::PianoSamples::hasKey(key);
    ASSERT_EQ(file.open(QIODevice::ReadOnly), inside) << key;
    if (inside) {
      const QByteArray bytes = file.readAll();
      EXPECT_TRUE(piano.LoadPitch({bytes.begin(), bytes.end()}, key)) << key;
    }
  }
  audio::PianoSamples::instance().clear();
}

}  // namespace
