// Starts like the editor (lock, settings, crash handler as the entry point installs it),
// brings work 7 to the front, then writes through a null pointer.
#include "crash_handler/crash_handler.h"
#include "models/work/user_work_center.h"
#include "util/path_utils.h"
#include "view/shell/cantiva_application.h"

namespace {

constexpr int kFrontWorkId = 7;

// The undefined-behaviour checker would stop the process at the null store with its own
// report; the fault itself is the point here.
__attribute__((no_sanitize("null"), noinline)) void WriteThroughNull(int* target) {
  *static_cast<volatile int*>(target) = 1;
}

}  // namespace

int main(int argc, char** argv) {
  cantiva::CantivaApplication app(argc, argv);
  if (!app.InitCantiva(argc, argv)) return 2;
  const QByteArray dump_dir =
      cantiva::PathUtils::getMiniDumpPathByPlatform(cantiva::kCrashDumpFolder).toUtf8();
  if (!crash_handler::Install(dump_dir.constData(),
                              &cantiva::CantivaApplication::MinidumpCallbackForMac, nullptr)) {
    return 3;
  }
  cantiva::UserWorkCenter::instance()->SwitchFrontWork(kFrontWorkId);
  WriteThroughNull(nullptr);
  return 4;
}
