#pragma once

#include <QString>
#include <optional>

namespace cantiva::render {

struct RenderOptions {
  QString project;
  QString output;
  // host:port of the synthesis service; without it a local service runs for the render.
  std::optional<QString> service;
};

// Opens the song, renders every singing pattern through the rendering pipeline as an export
// does and exports the mix into `output` (format by suffix), with a progress bar on the
// standard error stream. An empty text on success, else what went wrong.
QString RenderSong(const RenderOptions& options);

}  // namespace cantiva::render
