// cantiva-render PROJECT OUT [--service HOST:PORT]
//
// Renders every singing pattern of a song file (any kind the project reader accepts) through
// the rendering pipeline, as an audio export does, and exports the mix into OUT; the suffix
// picks the format (.wav, .mp3, .m4a). Without --service a local synthesis service runs on a
// free loopback port for the run. A progress bar goes to the standard error stream; any
// failure prints its reason there and exits with 1, bad usage with 2.
#include <QCoreApplication>
#include <QStringList>
#include <cstdio>
#include <cstdlib>

#include "audio/interrupted_files.h"
#include "models/hub/services_shut_down.h"
#include "song_render.h"
#include "tool_usage.h"
#include "util/command_line.h"
#include "virtual_audio/virtual_audio_system.h"

namespace {

constexpr char kUsage[] = "usage: cantiva-render PROJECT OUT [--service HOST:PORT]\n";

int Usage() { return cantiva::tool::PrintUsage(kUsage, false); }

}  // namespace

int main(int argc, char** argv) {
  if (cantiva::tool::AsksForHelp(argc, argv)) return cantiva::tool::PrintUsage(kUsage, true);
  cantiva::cli::InitLogging(argv[0], google::GLOG_WARNING);
  // An interrupted export leaves no temporary file; a write beyond a size limit is a failure.
  audio::interrupted_files::installHandlers();
  // The engine opens the virtual output device: an export needs no sound card.
  setenv(virtual_audio::kSelectEnvironmentVariable, "1", 0);
  QCoreApplication app(argc, argv);
  const QStringList args = QCoreApplication::arguments().mid(1);
  cantiva::render::RenderOptions options;
  QStringList positional;
  for (int index = 0; index < args.size(); ++index) {
    if (args[index] == "--service") {
      if (index + 1 >= args.size()) return Usage();
      options.service = args[++index];
    } else {
      positional.append(args[index]);
    }
  }
  if (positional.size() != 2) return Usage();
  options.project = positional[0];
  options.output = positional[1];
  const QString error = cantiva::render::RenderSong(options);
  if (!error.isEmpty()) std::fprintf(stderr, "%s\n", qPrintable(error));
  cantiva::ShutDownServices();
  google::ShutdownGoogleLogging();
  return error.isEmpty() ? 0 : 1;
}
