#pragma once

#include <QObject>

namespace cantiva {

// The program's side of the audio engine. This first cut only creates and destroys it.
class AudioBridge : public QObject {
  Q_OBJECT

 public:
  static AudioBridge* instance();

  // Creates and starts the engine; false when it cannot be created or started (a
  // half-made engine is destroyed again).
  bool CreateAudioSdk() const;
  // Stops and destroys the engine when it exists.
  void DestroyAudioSdk();
};

}  // namespace cantiva
