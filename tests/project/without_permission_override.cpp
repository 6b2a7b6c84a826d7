#include "without_permission_override.h"

#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <thread>

namespace cantiva::test {

namespace {

// Capabilities belong to a thread, so dropping them here leaves the rest of the process as
// it was. Raw system calls, since the C library's wrappers would change every thread.
bool DropPermissionOverride() {
  __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
  __user_cap_data_struct data[_LINUX_CAPABILITY_U32S_3] = {};
  if (syscall(SYS_capget, &header, data) != 0) return false;
  for (const int capability : {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH}) {
    const unsigned bit = 1u << (capability % 32);
    data[capability / 32].effective &= ~bit;
    data[capability / 32].permitted &= ~bit;
    data[capability / 32].inheritable &= ~bit;
  }
  return syscall(SYS_capset, &header, data) == 0;
}

}  // namespace

bool RunWithoutPermissionOverride(const std::function<void()>& action) {
  bool ran = false;
  std::thread thread([&] {
    if (geteuid() == 0 && !DropPermissionOverride()) return;
    action();
    ran = true;
  });
  thread.join();
  return ran;
}

}  // namespace cantiva::test
