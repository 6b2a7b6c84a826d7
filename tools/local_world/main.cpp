// cantiva-local-world: makes the local world where it is missing, optionally points the
// program's settings at it, and prints the path of the application service's configuration.
#include <QCoreApplication>
#include <cstdio>

#include "local_world.h"
#include "tool_usage.h"

namespace {

constexpr char kUsage[] =
    "usage: cantiva-local-world [--dir=DIR] [--settings=FILE]\n"
    "  --dir       the world's folder (default: $XDG_DATA_HOME/Cantiva/local-world)\n"
    "  --settings  the program's setting.ini: its open-API signing key file and client id are\n"
    "              set to the world's where they are not set yet\n"
    "  Prints the path of the application service's configuration.\n";

// Returns 1 so that main can report and exit in one statement. The text goes to standard error,
// which keeps standard output for the path alone.
int Fail(const QString& error) {
  std::fprintf(stderr, "cantiva-local-world: %s\n", qPrintable(error));
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  using namespace cantiva::local_world;
  if (cantiva::tool::AsksForHelp(argc, argv)) return cantiva::tool::PrintUsage(kUsage, true);
  QCoreApplication application(argc, argv);
  QString dir = DefaultLocalWorldDir();
  QString settings;
  // mid(1) skips the program's own name. A repeated option overrides the earlier one, and an
  // unknown argument ends the run before anything is made.
  for (const QString& arg : application.arguments().mid(1)) {
    if (arg.startsWith("--dir=")) {
      // Takes everything after the first equals sign, so "--dir=/a=b" gives "/a=b".
      dir = arg.section('=', 1);
    } else if (arg.startsWith("--settings=")) {
      settings = arg.section('=', 1);
    } else {
      std::fprintf(stderr, "cantiva-local-world: unknown argument: %s\n", qPrintable(arg));
      return cantiva::tool::PrintUsage(kUsage, false);
    }
  }
  QString error;
  const std::optional<LocalWorldPaths> world = EnsureLocalWorld(dir, &error);
  if (!world) return Fail(error);
  // Comes after the world is made because it needs the world's paths. If it fails, the world is
  // not undone here, but no path is printed.
  if (!settings.isEmpty() && !WriteProgramSettings(settings, *world, &error)) return Fail(error);
  std::printf("%s\n", qPrintable(world->app_service_config));
  return 0;
}
