// The local application service: listens on 127.0.0.1, prints "listening on
// 127.0.0.1:<port>" once it accepts requests, and runs until it is stopped.
#include <QCoreApplication>
#include <cstdio>

#include "app_service.h"
#include "command_line.h"
#include "http_server.h"
#include "local_world.h"
#include "tool_usage.h"

int main(int argc, char** argv) {
  using namespace cantiva::app_service;
  // Help is answered before the application object exists and before any file is created.
  if (cantiva::tool::AsksForHelp(argc, argv)) return cantiva::tool::PrintUsage(kUsage, true);
  QCoreApplication application(argc, argv);
  const QStringList arguments = application.arguments().mid(1);
  ServiceOptions options;
  QString error;
  if (!ParseCommandLine(arguments, &options, &error)) {
    std::fprintf(stderr, "cantiva-app-service: %s\n%s", qPrintable(error), kUsage);
    return 2;
  }
  // Without a configuration path, the default local world is made or reused and its configuration
  // is served. Failures here and in Listen exit with 1, a bad command line with 2.
  if (options.config_path.isEmpty()) {
    const auto world = cantiva::local_world::EnsureLocalWorld(
        cantiva::local_world::DefaultLocalWorldDir(), &error);
    if (!world) {
      std::fprintf(stderr, "cantiva-app-service: %s\n", qPrintable(error));
      return 1;
    }
    options.config_path = world->app_service_config;
  }
  AppService service(options);
  // The handler holds a reference to the service, so the service must be declared first and thus
  // destroyed last.
  HttpServer server(
      [&service](const HttpRequestMessage& request) { return service.Handle(request); });
  if (!server.Listen(options.port)) {
    std::fprintf(stderr, "cantiva-app-service: %s\n", qPrintable(server.error_text()));
    return 1;
  }
  std::printf("listening on 127.0.0.1:%u\n", server.port());
  // Output to a pipe is buffered, so without this flush a waiting parent process would not see the
  // line while the event loop runs.
  std::fflush(stdout);
  return application.exec();
}
