#pragma once

#include <QString>
#include <QThread>
#include <memory>
#include <optional>
#include <string>

#include "works/bean/work.h"

namespace cantiva {
class WorkRenderingProvider;
namespace synth {
class SynthServer;
}
}  // namespace cantiva

namespace cantiva::render {

struct RenderOptions {
  QString project;
  QString output;
  // host:port of the synthesis service; without it a local service runs for the render.
  std::optional<QString> service;
};

// The audio engine for the run, on the virtual output device (nothing is played).
struct EngineRun {
  EngineRun();
  ~EngineRun();
  EngineRun(const EngineRun&) = delete;
  EngineRun& operator=(const EngineRun&) = delete;
  const bool started;
};

// The rendering provider on a thread of its own, as the hub runs it.
class ProviderThread {
 public:
  explicit ProviderThread(const std::string& endpoint);
  ~ProviderThread();
  ProviderThread(const ProviderThread&) = delete;
  ProviderThread& operator=(const ProviderThread&) = delete;

  // The number of fragments of every pattern the pipeline knows.
  int FragmentCount();

 private:
  QThread thread_;
  WorkRenderingProvider* provider_;
};

// One render: the service, the song as the current work, the engine and the pipeline. Runs
// on the user-interface thread; every step answers an empty text or what went wrong.
class SongRender {
 public:
  SongRender();
  ~SongRender();

  QString Start(const RenderOptions& options);
  // Renders every singing pattern as an export asks for it, with the first half of the
  // progress bar; again, it reuses what is rendered.
  QString Synthesise();
  // Exports the mix into `output` (format by suffix), with the second half of the bar.
  QString Export(const QString& output);

 private:
  std::unique_ptr<synth::SynthServer> local_service_;
  std::shared_ptr<Work> work_;
  std::unique_ptr<EngineRun> engine_;
  std::unique_ptr<ProviderThread> provider_;
};

// Puts the song into the started engine by the editor's own translation (SongEngineMirror), as
// the editor does on opening a work, and makes the engine's song end where the export ends.
void PutSongIntoEngine(Work& work);

// An empty text when the suffix of `output` names a format the export writes.
QString CheckOutputFormat(const QString& output);

// Opens the song, renders every singing pattern through the rendering pipeline as an export
// does and exports the mix into `output` (format by suffix), with a progress bar on the
// standard error stream. An empty text on success, else what went wrong.
QString RenderSong(const RenderOptions& options);

}  // namespace cantiva::render
