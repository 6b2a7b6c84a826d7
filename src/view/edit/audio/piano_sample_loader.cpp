/*
 * Reads the piano samples from the program's resources in one pool job, one key after another.
 */
#include "view/edit/audio/piano_sample_loader.h"

#include <QFile>
#include <QString>
#include <QThreadPool>
#include <vector>

#include "audio/context_bridge.h"

namespace cantiva {

namespace {

std::vector<unsigned char> ReadSample(int key) {
  QFile file(QStringLiteral(":piano/%1.mp3").arg(key));
  if (!file.open(QIODevice::ReadOnly)) return {};
  const QByteArray bytes = file.readAll();
  file.close();
  return std::vector<unsigned char>(bytes.begin(), bytes.end());
}

}  // namespace

void StartPianoSampleLoader() {
  QThreadPool::globalInstance()->start([] {
    // Both ends are included, so keys 24 to 95 make 72 calls, unreadable samples among them.
    for (int key = kFirstPianoKey; key <= kLastPianoKey; ++key) {
      ContextBridge::LoadPitch(ReadSample(key), key);
    }
  });
}

}  // namespace cantiva
