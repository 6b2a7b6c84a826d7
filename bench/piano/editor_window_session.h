#pragma once

#include <QString>
#include <QTemporaryDir>
#include <memory>

#include "synth_server.h"

namespace cantiva {
class CreateMainWindow;
class PianoWidget;
class Work;
}  // namespace cantiva

namespace cantiva::bench {

// The editor as a user has it, in this process: the hub with its rendering pipeline against
// the local synthesis service (started here), the audio engine playing into the virtual output
// device at the real rate, and the editor's main window shown with `song` opened through the
// editor bus. Ready once the song is in the engine, its pattern open in the roll and editing
// unlocked after the pipeline's first parameters.
class EditorWindowSession {
 public:
  EditorWindowSession() = default;
  ~EditorWindowSession();
  EditorWindowSession(const EditorWindowSession&) = delete;
  EditorWindowSession& operator=(const EditorWindowSession&) = delete;

  // An empty text once ready, or what went wrong.
  QString Start(const std::shared_ptr<Work>& song);

  CreateMainWindow* window() const { return window_; }
  PianoWidget* roll() const;

 private:
  QTemporaryDir folder_;
  std::unique_ptr<synth::SynthServer> service_;
  CreateMainWindow* window_ = nullptr;
};

}  // namespace cantiva::bench
